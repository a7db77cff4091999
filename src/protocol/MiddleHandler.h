// The one engine between the pages and the processors: owns the transports,
// the send queue, the machine list with its models, and the answer
// dispatcher. Pages write the model, then call SendCommand; answers are
// decoded into the model and announced by the refresh signals below.
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class MiddleHandler : public QObject
{
    Q_OBJECT
public:
    ~MiddleHandler() override;

    // ---- Model operations ---------------------------------------------
    // The model of the first selected machine, or the default model. Never null.
    MData *currentModel();
    // The IP of the first selected machine, or an empty string.
    QString currentIP() const;
    // The model of the entry with this IP (nullptr when none); isCurrent
    // tells whether that entry is selected.
    MData *modelByIP(const QString &ip, bool *isCurrent = nullptr);
    // Selects every entry with this IP and clears all others.
    void selectMachine(const QString &ip);
    // IP of the Ethernet-output board that shares the MAC of the first
    // selected entry, or an empty string.
    QString ethBoardIP() const;

    MData &defaultModel() { return m_defaultModel; }
    QList<MachineEntry> &machineList() { return m_machines; }

signals:
    // Declared in this order on purpose; pages connect by name.
    void SigMachineIPEvent(QString ip, BYTE *mac, QString ethBoardIp);
    void SigHpsEvent(QString ip);
    void SigUIRefreshRequstCmdEnd();
    void SigUIRefreshAllCfg();
    void SigUIRefreshFreeze();
    void SigUiRefreshPresetValid();
    void SigUiRefreshPresetOPResult(int result);
    void SigUIRefreshOutputCfg();
    void SigUIRefreshInputCfg();
    void SigUIRefreshInputSignal(int input, int subSource);
    void SigUIRefreshInputCrop(int input, int subSource);
    void SigUIRefreshInputEdid(int input, int subSource);
    void SigUIRefreshInputTile();
    void SigUIRefreshOutputReso();
    void SigUIRefreshOutputWindow(int output);
    void SigUIRefreshOutputHdmiSetting(int index);
    void SigUIRefreshLayerData(int layer);
    void SigUIRefreshPictureData(int layer);
    void SigUIRefreshLayerZoomData(int layer);
    void SigUIRefreshLayerChromaKey(int layer);
    void SigUIRefreshTakeData();
    void SigUiRefreshTakeStatus(int status);
    void SigUIRefreshMachineVer(VerInfo_Enum which);
    void SigUIRefreshMachineElectric();
    void SigUIRefreshLogoData(int slot);
    void SigUIRefreshTestPattern(int state, int pattern);
    void SigUIRefreshResetFactory(int result);
    void SigUIRefreshTaskData();
    void SigUIRefreshSyncLock(int state);
    void SigUIRefreshHDRStatus(int state);
    void SigUsbNormalToPc(QByteArray data);
    void SigIpBoardVideoFormat(int format);

    // Commands the send queue could not deliver: dropped because the ring was
    // full, or abandoned after the last resend. The message is for the
    // operator; count is the number of frames lost.
    void SigSendQueueLoss(QString message, int count);

protected:
    MiddleHandler();
    friend MiddleHandler *GetMiddleHandler();

private:
    QList<MachineEntry> m_machines;
    MData m_defaultModel;
};

// The process-wide engine, created on first use.
MiddleHandler *GetMiddleHandler();
