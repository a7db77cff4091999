// The processor as the simulator plays it: its configuration, what each
// command does to it and the answers that report it. No sockets here; the
// server (SimServer) moves the frames.
#pragma once

#include "SimWire.h"
#include "model/MData.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

class SimDevice;

// What one command frame caused.
struct SimOutcome {
    QList<QByteArray> answers;  // short answer frames, in order
    bool fullStream = false;    // then the whole configuration and the end marker
    bool changed = false;       // the configuration changed
    QString note;               // one line for the log
    // Answers that come later (take end, logo capture progress): after
    // delayMs the function runs on the device and returns its frames.
    struct Later {
        int delayMs;
        std::function<QList<QByteArray>(SimDevice &)> run;
    };
    QList<Later> later;
};

class SimDevice
{
public:
    explicit SimDevice(const MData &initial);

    MData &data() { return m_data; }
    const MData &data() const { return m_data; }

    // Applies one command (a short frame, or one frame of a batch).
    SimOutcome apply(uint16_t code, const simwire::Payload &p);

    // ---- Answers built from the configuration --------------------------
    QList<QByteArray> inquiryStream() const;  // everything but the end marker
    static QByteArray endMarker();
    QByteArray heartbeat() const;
    static QByteArray ack(uint8_t checksum, uint16_t code);
    QByteArray sysCfgAnswer() const;
    QByteArray freezeAnswer() const;
    QByteArray inputPortsAnswer(int first) const;
    QByteArray inputSignalAnswer(int input, int sub) const;
    QByteArray inputCropAnswer(int input, int sub) const;
    QByteArray inputTileAnswer() const;
    QList<QByteArray> inputEdidAnswers(const QList<QPair<int, int>> &entries) const;
    QByteArray outputResoAnswer() const;
    QByteArray outputWindowAnswer(int n) const;
    QByteArray hdmiSettingAnswer() const;
    // kind 0 layer, 1 picture, 2 zoom, 3 chroma key; nothing for a target
    // outside the set of the mode.
    QByteArray layerAnswer(int mode, int group, int layer, int kind) const;
    QList<QByteArray> layerSetAnswers(int mode) const;
    QByteArray durationAnswer() const;
    QByteArray takeStatusAnswer(int status) const;
    QByteArray presetValidAnswer(int mode) const;
    static QByteArray presetResultAnswer(int result);
    QByteArray logoAnswer() const;
    QList<QByteArray> taskAnswers() const;
    QByteArray taskEnableAnswer() const;
    QByteArray versionAnswer(int kind) const;
    QByteArray videoFormatAnswer() const;
    // Test patterns ready, with the one shown (SimSystem.cpp).
    QByteArray testPatternAnswer() const;

    // Processor state beyond the configuration record.
    QString hostIp;        // console address told by 0x0401
    int videoFormat = 0;   // format of the board's preview stream
    int testPattern = 0;   // 0 off
    bool hasEthBoard = false;
    qint64 clockOffsetSecs = 0;  // set by 0x001F against the local clock
    int modeSwitchMs = 0;        // how long a working or output mode switch takes

    // A working or output mode switch: the whole configuration and the end
    // marker, at once or after modeSwitchMs (SimOutputs.cpp).
    void confirmModeSwitch(SimOutcome &o) const;

private:
    // The handler of one command code (the table is in SimDevice.cpp).
    struct Handler {
        uint16_t code;
        SimOutcome (SimDevice::*apply)(const simwire::Payload &p);
    };
    static const Handler *handlerFor(uint16_t code);

    SimOutcome applyInquireAll(const simwire::Payload &p);
    SimOutcome applyPresetValid(const simwire::Payload &p);
    SimOutcome applyVersion(const simwire::Payload &p);
    SimOutcome applySetTime(const simwire::Payload &p);
    SimOutcome applyInputAct(const simwire::Payload &p);
    SimOutcome applyInputCrop(const simwire::Payload &p);
    SimOutcome applyInputTile(const simwire::Payload &p);
    SimOutcome applyInputEdid(const simwire::Payload &p);
    SimOutcome applyOutputWindow(const simwire::Payload &p);
    SimOutcome applyHdmiSetting(const simwire::Payload &p);
    SimOutcome applyVideoFormat(const simwire::Payload &p);
    SimOutcome applyHostIp(const simwire::Payload &p);
    SimOutcome applySysCfg(const simwire::Payload &p);
    SimOutcome applyPreset(const simwire::Payload &p);
    SimOutcome applyLayer(const simwire::Payload &p);
    SimOutcome applyLayerSub(const simwire::Payload &p);
    SimOutcome applyTake(const simwire::Payload &p);
    SimOutcome applyLogo(const simwire::Payload &p);
    SimOutcome applyTask(const simwire::Payload &p);
    SimOutcome applyReso(const simwire::Payload &p);
    SimOutcome applyReset(const simwire::Payload &p);  // SimSystem.cpp

    MData m_data;
    MData m_factory;
    QMap<int, MData> m_presetSnapshots;  // key mode * 100 + slot
};

// Default configuration of a freshly unpacked processor.
MData simDefaultConfig();
// Rounds every field to what the processor keeps of it (the widths its
// answers carry) so that the console's decoded copy can equal it.
void simNormalize(MData &data);
