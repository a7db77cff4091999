// The one engine between the pages and the processors: owns the transports,
// the send queue, the machine list with its models, and the answer
// dispatcher. Pages write the model, then call SendCommand; answers are
// decoded into the model and announced by the refresh signals below.
//
// Threads: the engine lives on the GUI thread. Every public operation is
// for the GUI thread only, except that the send queue (SendQueue) is shared
// with the engine's sender thread under its own mutex. Acknowledgements
// (0x0400) on the command channel are matched on its receive thread; all
// other datagrams and USB reads arrive as queued signals on the GUI thread,
// so decoding, model writes and refresh signals all happen there.
#pragma once

#include "model/MData.h"
#include "protocol/CommandCatalogue.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

class CoreBroadcastUdp;
class CoreNetWorkUDP;
class SendQueue;
class SyncTcpClient;
class SyncUSBport;

// Sees what the operator's edits send and what the processors answer, to
// keep a history of the edits (the undo history). Called on the GUI thread.
class CommandObserver
{
public:
    virtual ~CommandObserver() = default;
    // SendCommand queued a command for ip (after the page wrote the model);
    // serial is its frame's number in the send queue.
    virtual void commandQueued(const void *params, CommandType type, const uint8_t *extra, const QString &ip,
                               quint64 serial) = 0;
    // SendBatch queued the whole configuration of one area for ip.
    virtual void batchQueued(int kind, const QString &ip) = 0;
    // An answer from ip was decoded into its model (code and 32-byte payload).
    virtual void answerDecoded(const QString &ip, uint16_t code, const uint8_t *payload) = 0;
};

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
    // Selects every entry with this IP and clears all others
    // (SigCurrentMachineChanged tells).
    void selectMachine(const QString &ip);
    // IP of the Ethernet-output board that shares the MAC of the first
    // selected entry, or an empty string.
    QString ethBoardIP() const;

    MData &defaultModel() { return m_defaultModel; }

    // ---- Off line ---------------------------------------------------------
    // Off line the console works on a project without a processor: no
    // machine is chosen, the default model is the current model, and every
    // command meant for the current machine is withheld (logged, not queued)
    // until a machine is chosen again (selectMachine). Commands with an
    // explicit destination, the search and the control keyboard's frames
    // still go.
    void goOffline();
    bool isOffline() const { return m_offline; }
    // Whether the pages edit the current model: a machine is chosen, or the
    // console is off line (the edits stay in the off-line model).
    bool isEditable() const { return m_offline || !currentIP().isEmpty(); }
    // The operator works on the off-line model: made or opened it, or edited
    // it (a withheld command). A machine found by a search is then not read
    // in its place until the operator chooses one.
    void setOfflineDesign(bool design) { m_offlineDesign = m_offline && design; }
    bool isOfflineDesign() const { return m_offline && m_offlineDesign; }
    // Commands withheld off line since the process started.
    int withheldCommands() const { return m_withheld; }
    QList<MachineEntry> &machineList() { return m_machines; }

    // Forgets what the engine has learnt since it was made: the machine
    // list with its models, the default model, the frames waiting in the
    // send queue (no loss is reported), the search adapter and take group,
    // and a destination an announcement left on the broadcast channel. The
    // channels stay open or closed as they are. For a harness that runs the
    // engine over many inputs that must not depend on one another.
    void resetState();

    // ---- Commands -------------------------------------------------------
    // UDP port of the processor, for commands and for the search.
    static constexpr uint16_t kProcessorPort = 61214;

    // The one way a page sends a command: params and extra as listed per
    // type in protocol/CommandCatalogue.h. An empty destination means the
    // current IP (which may itself be empty: the frame is then queued for
    // 127.0.0.1 and times out). Queue types are acknowledged one at a time;
    // SEND_SEARCHCMD and the multi-take types go out at once on the
    // broadcast channel; SEND_USBCMD goes to the control keyboard. A type
    // outside 0-37, or a record/index the type needs that is missing or out
    // of range, sends nothing (logged). A command the queue cannot take is
    // reported by SigSendQueueLoss.
    void SendCommand(const void *params, CommandType type, const uint8_t *extra = nullptr,
                     QString destination = QString());
    // The whole configuration of one area (BatchKind 40-43) as long batch
    // frames (code 0x0402) through the queue; destination as SendCommand.
    void SendBatch(const MData *model, int kind, QString destination = QString());
    // What sending the whole configuration `after` (the system settings,
    // then batches 40-43, in that order) would change on a processor that
    // holds `before`: only the frames whose bytes differ go to destination,
    // in the whole send's order and through the same queue. Returns the
    // number of frames queued (0: nothing differs).
    int SendChanges(const MData &before, const MData &after, const QString &destination);
    // Number of the frame the last SendCommand queued (SigCommandSettled
    // reports it), 0 when that call queued nothing (not built, ring full, or
    // not a queue route).
    quint64 lastCommandSerial() const { return m_lastCommandSerial; }
    // One observer of the commands and answers (nullptr: none).
    void setCommandObserver(CommandObserver *observer) { m_observer = observer; }
    CommandObserver *commandObserver() const { return m_observer; }
    // A USB frame to the control keyboard: code and up to 32 data bytes.
    void SendUsb(uint16_t code, const uint8_t *data, int length);
    // A short frame sent at once on the broadcast channel (32 payload bytes).
    void SendBroadcast(uint16_t code, const uint8_t *payload);

    // The queue route: one short frame / one long frame (batch) per call.
    // False when the ring was full (the loss is reported).
    bool enqueueShort(uint16_t code, const uint8_t *payload, const QString &destination,
                      uint8_t byte2 = 0x28, uint8_t byte3 = 0x38, quint64 *serial = nullptr);
    bool enqueueLong(uint16_t code, const uint8_t *payload, uint8_t count, const QString &destination);

    // Address of the adapter on which the last search was sent (dotted);
    // SEND_HOSTIPCMD carries it.
    void setSearchAdapterIp(const QString &ip) { m_searchAdapterIp = ip; }
    QString searchAdapterIp() const { return m_searchAdapterIp; }
    // Last octets of the machines of the current take group; the
    // multi-take commands carry them (at most 32).
    void setMultiTakeMembers(const QByteArray &members) { m_multiTakeMembers = members; }
    QByteArray multiTakeMembers() const { return m_multiTakeMembers; }

    // ---- Discovery ---------------------------------------------------------
    // Empties the machine list, then binds the broadcast channel to the
    // adapter (the destination dialog passes port 61215).
    bool beginSearch(const QString &adapterIp, uint16_t port);
    // ---- discovery: choosing a machine (MiddleHandlerDiscovery.cpp) ----------
    // Netmask of the local adapter with this address, "255.255.255.0" when
    // no adapter has it.
    static QString adapterNetmask(const QString &adapterIp);
    // Points the command channel at (ip, 61214).
    void pointCommandChannelAt(const QString &ip);
    // Binds the command channel to (search adapter, 61214); with
    // onlyIfElsewhere, not when it is bound there already.
    bool openCommandChannel(bool onlyIfElsewhere = false);

    // ---- Transports and queue ------------------------------------------------
    CoreNetWorkUDP *commandChannel() { return m_udp.get(); }
    CoreBroadcastUdp *broadcastChannel() { return m_broadcast.get(); }
    SyncUSBport *usbPort() { return m_usb.get(); }
    // The Ethernet-output board's TCP client: the board upgrade connects
    // and sends through it (with its errors and its abort).
    SyncTcpClient *tcpClient() { return m_tcp.get(); }
    SendQueue *sendQueue() { return m_queue.get(); }

    // ---- Answers ---------------------------------------------------------------
    // One good short frame from ip (payload of 32 bytes): acknowledgement,
    // discovery, or an answer decoded into the model of ip.
    void DispatchAnswer(const uint8_t *payload, int code, int length, const QString &ip);

public slots:
    // A datagram of either UDP channel.
    void On_ReadData(QByteArray data, QString ip);
    // Data from the board's TCP connection: ignored.
    void On_TcpReadData(QByteArray data, QString ip);
    // One read of the USB channel.
    void On_ReadUsbData(QByteArray data);
    // The report step of the search (MiddleHandlerDiscovery.cpp).
    void On_InquireTimer();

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

    // The console went off line (true) or chose a machine again (false).
    void SigOfflineChanged(bool offline);
    // A command for the current machine was withheld off line.
    void SigCommandWithheld();
    // The end marker of a full inquiry from the machine at ip, whether it is
    // the chosen one or not (SigUIRefreshRequstCmdEnd is for the chosen one).
    void SigMachineDataEnd(QString ip);

    // Commands the send queue could not deliver: dropped because the ring was
    // full, or abandoned after the last resend. The message is for the
    // operator; count is the number of frames lost.
    void SigSendQueueLoss(QString message, int count);
    // A queued frame left the send queue: acknowledged by the processor, or
    // discarded unacknowledged when the queue gave up. serial is the send
    // queue's number of the frame (SendQueue::serialsIssued); payload is a
    // short frame's 32 bytes (empty for a batch frame). Emitted on the
    // engine's thread, after the answers that arrived before the
    // acknowledgement.
    void SigCommandSettled(quint64 serial, bool acknowledged, QString ip, quint16 code, QByteArray payload);
    // selectMachine chose a machine (ip; empty when it matched none).
    void SigCurrentMachineChanged(QString ip);

protected:
    MiddleHandler();
    friend MiddleHandler *GetMiddleHandler();

private slots:
    // Emits SigCommandSettled for the oldest settlement the send queue
    // reported: one queued call per settlement, so each keeps its place
    // among the answers delivered on this thread.
    void announceSettled();
    // Emits SigSendQueueLoss with its message, made on this thread (only
    // the two numbers cross from the sender thread).
    void announceQueueLoss(int kind, int frames);

private:
    // Settlements reported on the receiving or the sender thread, waiting
    // for this thread (guarded by m_settledMutex).
    struct PendingSettlement {
        quint64 serial = 0;
        bool acknowledged = false;
        QString ip;
        quint16 code = 0;
        QByteArray payload;
    };
    std::mutex m_settledMutex;
    std::deque<PendingSettlement> m_settledPending;
    // Discovery answers 0x8080 / 0x8081 and assignment confirmations 0x8100
    // (MiddleHandlerDiscovery.cpp).
    void DispatchDiscovery(const uint8_t *payload, int code, const QString &ip);
    // ---- discovery: the machine list (MiddleHandlerDiscovery.cpp) -------------
    void addOrUpdateEntry(MachineEntry entry);
    bool octetInUse(const QString &network, int octet) const;
    int freeOctetFrom(const QString &network, int candidate) const;
    const MachineEntry *boardOf(const BYTE *mac) const;
    void reportEntry(int index);
    void sendAssignment(const BYTE *mac, const QString &processorIp, const QString &netmask,
                        uint8_t what, const QString &boardIp);
    void handleAssignmentConfirmation(const BYTE *mac, const QString &ip, const QString &boardIp);
    void reportQueueLoss(int kind, int frames);
    // True (and logged) when a command for the current machine must not go
    // because the console is off line.
    bool withholdOffline(const char *what, const QString &destination);

    // Owned in this order; destroyed in reverse after the sender has stopped.
    std::unique_ptr<SyncTcpClient> m_tcp;
    std::unique_ptr<CoreNetWorkUDP> m_udp;
    std::unique_ptr<CoreBroadcastUdp> m_broadcast;
    std::unique_ptr<SyncUSBport> m_usb;
    std::unique_ptr<SendQueue> m_queue;
    // Transmit buffer of the broadcast and USB routes (GUI thread only).
    uint8_t m_txBuffer[39] = {};
    QList<MachineEntry> m_machines;
    MData m_defaultModel;

    QString m_searchAdapterIp;
    QByteArray m_multiTakeMembers;

    bool m_offline = false;
    bool m_offlineDesign = false;
    int m_withheld = 0;
    quint64 m_lastCommandSerial = 0;
    CommandObserver *m_observer = nullptr;
};

// The process-wide engine, created on first use.
MiddleHandler *GetMiddleHandler();
