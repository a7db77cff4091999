/*
 * Keeps one undo history per processor, keyed by its IP, and replays it. Queued commands arrive
 * through commandQueued and are described by CommandFields. Each changed byte span of the model is
 * recorded against Machine::reported, the processor's last reported configuration. The edits of
 * one action are gathered in an open entry, which closes at the next event-loop turn or when the
 * outermost scope ends, and is then pushed on that machine's QUndoStack. All stacks share one
 * QUndoGroup, whose active stack follows the current machine. Undo and redo check the layer rules,
 * write the old or new values into the model, resend the commands, and move the stack's index only
 * once every command has been acknowledged through On_SigCommandSettled.
 */
#include "widgets/UndoHistory.h"

#include "model/LayerRules.h"
#include "protocol/AnswerDecoders.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>
#include <cstring>

using CommandFields::Refresh;
using CommandFields::Send;
using CommandFields::Span;
using CommandFields::Subject;

namespace {

// Answers that mark the end of a full read of the configuration, and the
// test-pattern answer (which is not part of the model).
constexpr uint16_t kInquiryEndCode = 0x0600;
// An answer with kInquiryEndCode counts as the end of a full read only when its third payload byte
// equals this mark.
constexpr uint8_t kInquiryEndMark = 0xAA;
// This answer changes the test pattern when payload bytes 0 and 1 are both 1; byte 3 then holds
// the pattern.
constexpr uint16_t kPatternAnswerCode = 0x05F1;
// Heartbeats carry no configuration.
constexpr uint16_t kHeartbeatCodes[] = {0x012C, 0x0500};

// Names of the edits, by subject: %1 is the layer, output, input or tile
// number the operator sees (from 1).
struct EditName {
    Subject subject;
    const char *text;
};
// Searched in order by editName. A subject missing from this table gives an entry with an empty
// name.
const EditName kEditNames[] = {
    {Subject::LayerOnOff, QT_TRANSLATE_NOOP("UndoHistory", "Layer %1 on/off")},
    {Subject::LayerSource, QT_TRANSLATE_NOOP("UndoHistory", "source of Layer %1")},
    {Subject::LayerLogo, QT_TRANSLATE_NOOP("UndoHistory", "logo of Layer %1")},
    {Subject::LayerMove, QT_TRANSLATE_NOOP("UndoHistory", "move Layer %1")},
    {Subject::LayerResize, QT_TRANSLATE_NOOP("UndoHistory", "resize Layer %1")},
    {Subject::LayerAlpha, QT_TRANSLATE_NOOP("UndoHistory", "alpha of Layer %1")},
    {Subject::LayerRotation, QT_TRANSLATE_NOOP("UndoHistory", "rotation of Layer %1")},
    {Subject::LayerFade, QT_TRANSLATE_NOOP("UndoHistory", "fade of Layer %1")},
    {Subject::LayerZoom, QT_TRANSLATE_NOOP("UndoHistory", "zoom of Layer %1")},
    {Subject::LayerChromaKey, QT_TRANSLATE_NOOP("UndoHistory", "chroma key of Layer %1")},
    {Subject::LayerPicture, QT_TRANSLATE_NOOP("UndoHistory", "picture of Layer %1")},
    {Subject::OutputOnOff, QT_TRANSLATE_NOOP("UndoHistory", "Output %1 on/off")},
    {Subject::OutputMove, QT_TRANSLATE_NOOP("UndoHistory", "move Output %1")},
    {Subject::OutputWindow, QT_TRANSLATE_NOOP("UndoHistory", "window of Output %1")},
    {Subject::Resolution, QT_TRANSLATE_NOOP("UndoHistory", "output resolution")},
    {Subject::CustomTiming, QT_TRANSLATE_NOOP("UndoHistory", "custom timing")},
    {Subject::HdmiSettings, QT_TRANSLATE_NOOP("UndoHistory", "HDMI settings")},
    {Subject::Brightness, QT_TRANSLATE_NOOP("UndoHistory", "brightness")},
    {Subject::SyncLock, QT_TRANSLATE_NOOP("UndoHistory", "sync lock")},
    {Subject::ColourManagement, QT_TRANSLATE_NOOP("UndoHistory", "colour management")},
    {Subject::TestPattern, QT_TRANSLATE_NOOP("UndoHistory", "test pattern")},
    {Subject::InputCrop, QT_TRANSLATE_NOOP("UndoHistory", "crop of Input %1")},
    {Subject::InputEdid, QT_TRANSLATE_NOOP("UndoHistory", "EDID of Input %1")},
    {Subject::InputTiles, QT_TRANSLATE_NOOP("UndoHistory", "Tile %1")},
    {Subject::InputSubSource, QT_TRANSLATE_NOOP("UndoHistory", "sub-source of Input %1")},
    {Subject::TransitionTime, QT_TRANSLATE_NOOP("UndoHistory", "transition time")},
    {Subject::AutoBackup, QT_TRANSLATE_NOOP("UndoHistory", "auto backup")},
};

// A group fade names no single layer.
const char *const kGroupFadeName = QT_TRANSLATE_NOOP("UndoHistory", "layer group fade");

bool isHeartbeat(uint16_t code)
{
    return std::find(std::begin(kHeartbeatCodes), std::end(kHeartbeatCodes), code) != std::end(kHeartbeatCodes);
}

// paramsFromModel is compared only by its size, so two sends that differ only in which model
// fields they take count as the same.
bool sameSend(const Send &a, const Send &b)
{
    return a.type == b.type && a.recordOffset == b.recordOffset && a.params == b.params && a.extra == b.extra &&
           a.resolutionOption == b.resolutionOption && a.paramsFromModel.size() == b.paramsFromModel.size();
}

// Keeps the first of equal sends, in their order. For example, the many identical move commands of
// one drag leave a single send to replay.
void addSend(QVector<Send> &sends, const Send &s)
{
    for (const Send &have : sends)
        if (sameSend(have, s))
            return;
    sends.append(s);
}

QByteArray bytesAt(const MData &m, const Span &s)
{
    // Copies s.size bytes starting at s.offset in the model's memory, so two models can be
    // compared field by field.
    return QByteArray(reinterpret_cast<const char *>(CommandFields::at(m, s.offset)), s.size);
}

void writeAt(MData &m, const Span &s, const QByteArray &bytes)
{
    // Copies at most the span's size. A shorter array writes only its own length: 4 bytes into an
    // 8-byte span leave the last 4 unchanged.
    std::memcpy(CommandFields::at(m, s.offset), bytes.constData(), size_t(std::min<int>(s.size, bytes.size())));
}

// Set by instance and cleared by the destructor; existing() returns it without creating one.
UndoHistory *g_history = nullptr;

} // namespace

// One entry of a processor's history. The QUndoStack keeps the order and
// the names; the history itself does the work and moves the stack's index
// only once the processor acknowledged, so redo() and undo() here do nothing.
class UndoEntry : public QUndoCommand
{
public:
    // before comes from the machine's reported copy, after from the model once the command is
    // queued.
    struct Change {
        Span span;
        QByteArray before;
        QByteArray after;
        // The processor works the new value out (redo asks it again, and
        // the model takes what it reports).
        bool processorDecides = false;
    };

    QString ip;
    QVector<Change> changes;
    QVector<Send> redoSends;
    QVector<Send> undoSends;
    int patternBefore = -1;
    int patternAfter = -1;
    // What the name says.
    Subject subject = Subject::None;
    int index = -1;
    bool groupFade = false;

    // A group fade gets the fixed name; any other entry is named from its subject and index
    // through editName.
    void name()
    {
        setText(groupFade ? QCoreApplication::translate("UndoHistory", kGroupFadeName)
                          : UndoHistory::editName(subject, index));
    }

    // QUndoStack::push and its own undo and redo call these. They are empty so that pushing an
    // entry, or moving the index in finish, changes nothing a second time.
    void undo() override {}
    void redo() override {}

    // Both pattern values stay at -1 when the test pattern was not touched, so they only differ
    // when it changed.
    bool empty() const { return changes.isEmpty() && patternBefore == patternAfter; }

    void record(const Span &span, const QByteArray &before, const QByteArray &after, bool processorDecides)
    {
        // Changes merge by offset: the first before is kept and the latest after wins. For
        // example, x going 10 to 20 to 30 during a drag records 10 to 30.
        for (Change &c : changes) {
            if (c.span.offset == span.offset) {
                c.after = after;
                c.processorDecides = processorDecides;
                return;
            }
        }
        changes.append({span, before, after, processorDecides});
    }

    // Drops the fields that ended where they began (a burst that came back).
    void settle()
    {
        // A field the processor decides is kept even when its two values match, since redo must
        // ask the processor again.
        changes.erase(std::remove_if(changes.begin(), changes.end(),
                                     [](const Change &c) { return !c.processorDecides && c.before == c.after; }),
                      changes.end());
    }
};

// The processor's side: its history and its configuration as it last
// reported it (with the recorded edits on top).
struct UndoHistory::Machine {
    // The stack is parented to the history and added to the group; the destructor deletes only the
    // Machine structs.
    QUndoStack *stack = nullptr;
    MData reported;
    int testPattern = 0;  // off until the processor says otherwise
};

// The entry being gathered: the edits of one operator action.
struct UndoHistory::Open {
    // Owned here until closeOpen hands the entry to the stack or to a waiting operation.
    std::unique_ptr<UndoEntry> entry;
    Subject subject = Subject::None;
    int index = -1;
    // Every layer a fade edit touched: more than one makes the entry a group fade.
    QSet<int> fadeLayers;
};

// An undo or redo sent and waiting for the processor.
struct UndoHistory::Operation {
    // QPointer becomes null if the stack is deleted while the operation waits; finish then leaves
    // the index alone.
    QPointer<QUndoStack> stack;
    // Owned by the stack; it can be found again through the stack's index.
    UndoEntry *entry = nullptr;
    bool undo = true;
    // Serials of the commands sent by the replay that have not settled yet.
    QSet<quint64> waiting;
    // The edit of an operator action made while waiting: pushed after.
    std::unique_ptr<UndoEntry> held;
};

// Created on first use with no parent, so it lives until something deletes it.
UndoHistory *UndoHistory::instance()
{
    if (!g_history)
        g_history = new UndoHistory();
    return g_history;
}

UndoHistory *UndoHistory::existing() { return g_history; }

// The zero-interval single-shot timer closes the open entry at the next event-loop turn, so
// commands queued in one call chain form one entry. While a scope is open, endScope closes it
// instead.
UndoHistory::UndoHistory() : m_group(new QUndoGroup(this))
{
    MiddleHandler *engine = GetMiddleHandler();
    engine->setCommandObserver(this);
    connect(engine, &MiddleHandler::SigCommandSettled, this, &UndoHistory::On_SigCommandSettled);
    connect(engine, &MiddleHandler::SigCurrentMachineChanged, this, &UndoHistory::On_SigCurrentMachineChanged);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(0);
    connect(&m_closeTimer, &QTimer::timeout, this, [this] {
        if (m_scopeDepth == 0)
            closeOpen();
    });
    connect(m_group, &QUndoGroup::indexChanged, this, &UndoHistory::changed);
    connect(m_group, &QUndoGroup::activeStackChanged, this, &UndoHistory::changed);
    // Gives the current machine its stack at once, with the model copied as its reported state.
    On_SigCurrentMachineChanged(engine->currentIP());
}

UndoHistory::~UndoHistory()
{
    // The observer is cleared only if it is still this object, so a newer observer stays
    // registered.
    if (GetMiddleHandler()->commandObserver() == this)
        GetMiddleHandler()->setCommandObserver(nullptr);
    qDeleteAll(m_machines);
    if (g_history == this)
        g_history = nullptr;
}

// ---- Stacks -------------------------------------------------------------------------

UndoHistory::Machine *UndoHistory::machineOf(const QString &ip, bool make)
{
    // An empty IP never gets a machine.
    if (ip.isEmpty())
        return nullptr;
    if (Machine *m = m_machines.value(ip))
        return m;
    if (!make)
        return nullptr;
    // A new machine starts from a copy of the model as it is now; without a model for the IP no
    // machine is made.
    MData *model = GetMiddleHandler()->modelByIP(ip);
    if (!model)
        return nullptr;
    auto *m = new Machine;
    m->stack = new QUndoStack(this);
    m->reported = *model;
    m_group->addStack(m->stack);
    m_machines.insert(ip, m);
    if (ip == GetMiddleHandler()->currentIP())
        m_group->setActiveStack(m->stack);
    return m;
}

QUndoStack *UndoHistory::stackOf(const QString &ip)
{
    Machine *m = machineOf(ip, true);
    return m ? m->stack : nullptr;
}

QUndoStack *UndoHistory::currentStack()
{
    // Does not create a machine: with no history for the current IP there is no stack to undo on.
    Machine *m = machineOf(GetMiddleHandler()->currentIP(), false);
    return m ? m->stack : nullptr;
}

void UndoHistory::On_SigCurrentMachineChanged(QString ip)
{
    Machine *m = machineOf(ip, true);
    m_group->setActiveStack(m ? m->stack : nullptr);
    emit changed();
}

// Both are false while an undo or redo waits for the processor, so a second one cannot start
// before the first is settled.
bool UndoHistory::canUndo() const { return !m_op && m_group->canUndo(); }
bool UndoHistory::canRedo() const { return !m_op && m_group->canRedo(); }
QString UndoHistory::undoText() const { return m_group->undoText(); }
QString UndoHistory::redoText() const { return m_group->redoText(); }

QString UndoHistory::editName(Subject subject, int index)
{
    for (const EditName &n : kEditNames)
        if (n.subject == subject) {
            const QString text = QCoreApplication::translate("UndoHistory", n.text);
            // The index counts from 0, and the operator sees it from 1: LayerMove with index 2
            // gives "move Layer 3". Texts without %1, such as "brightness", are returned as they
            // are.
            return text.contains(QLatin1String("%1")) ? text.arg(index + 1) : text;
        }
    return QString();
}

QString UndoHistory::notUndoableText()
{
    return tr("Not undoable: working or output mode switch, factory reset, preset load, save and clear, "
              "schedule tasks, logo capture, take, freeze, upgrade, Send all.");
}

void UndoHistory::retranslate()
{
    // Every command on these stacks was pushed by pushEntry as an UndoEntry, so the cast holds.
    // Each entry is renamed in the current language.
    for (Machine *m : qAsConst(m_machines))
        for (int i = 0; i < m->stack->count(); ++i)
            static_cast<UndoEntry *>(const_cast<QUndoCommand *>(m->stack->command(i)))->name();
    emit changed();
}

void UndoHistory::clear(const QString &ip, const QString &why)
{
    // The open entry and a waiting operation for this IP are dropped first. With m_op gone, the
    // later settle signals of its serials are ignored, and its held entry is dropped too.
    if (m_open && m_open->entry->ip == ip) {
        m_open.reset();
        m_closeTimer.stop();
    }
    if (m_op && m_op->entry && m_op->entry->ip == ip)
        m_op.reset();
    Machine *m = machineOf(ip, false);
    if (!m)
        return;
    // Only a history that had entries is logged as cleared; the stack and the changed signal are
    // updated either way.
    if (m->stack->count() > 0)
        qInfo("Undo history of %s cleared: %s", qPrintable(ip), qPrintable(why));
    m->stack->clear();
    emit changed();
}

void UndoHistory::beginScope() { ++m_scopeDepth; }

void UndoHistory::endScope()
{
    // An endScope without a matching beginScope is ignored, so the depth never goes below zero.
    if (m_scopeDepth == 0)
        return;
    if (--m_scopeDepth == 0)
        closeOpen();
}

// ---- Recording --------------------------------------------------------------------

void UndoHistory::commandQueued(const void *params, CommandType type, const uint8_t *extra, const QString &ip,
                                quint64)
{
    // Commands sent by start itself while replaying are not recorded again.
    if (m_replaying || ip.isEmpty())
        return;
    MData *model = GetMiddleHandler()->modelByIP(ip);
    if (!model)
        return;
    const CommandFields::Description d = CommandFields::describe(type, params, extra, *model);
    switch (d.kind) {
    case CommandFields::Kind::NotAnEdit:
    case CommandFields::Kind::Action:
        return;
    // A command that replaces the configuration ends the history, with d.what as the logged
    // reason.
    case CommandFields::Kind::Replaces:
        clear(ip, QString::fromLatin1(d.what));
        return;
    case CommandFields::Kind::Edit:
        break;
    }
    Machine *m = m_machines.value(ip);
    if (!m) {
        // Nothing known yet of what the processor had: the edit is sent, and
        // what it sent is taken as the processor's state from now on.
        machineOf(ip, true);
        qInfo("Undo history of %s starts now: nothing was read from it before this edit", qPrintable(ip));
        return;
    }
    for (const Span &s : d.spans) {
        // A mode-switching span whose model value differs from the reported value clears the
        // history before anything is recorded. AllCfg refresh marks a working-mode switch; any
        // other refresh marks an output-mode switch.
        if (s.switchesMode && bytesAt(m->reported, s) != bytesAt(*model, s)) {
            clear(ip, s.refresh == Refresh::AllCfg ? QStringLiteral("working-mode switch")
                                                   : QStringLiteral("output-mode switch"));
            return;
        }
    }

    // An entry belongs to one IP, so an edit on another processor closes the one being gathered.
    if (m_open && m_open->entry->ip != ip)
        closeOpen();
    if (!m_open) {
        m_open = std::make_unique<Open>();
        m_open->entry = std::make_unique<UndoEntry>();
        m_open->entry->ip = ip;
    }
    UndoEntry *e = m_open->entry.get();
    bool changedAny = false;
    for (const Span &s : d.spans) {
        const QByteArray before = bytesAt(m->reported, s);
        const QByteArray after = bytesAt(*model, s);
        // A span whose value did not change is skipped, unless the processor decides its value.
        if (before == after && !d.processorDecides)
            continue;
        e->record(s, before, after, d.processorDecides);
        // What the processor reports next replaces it where it decides.
        writeAt(m->reported, s, after);
        changedAny = true;
        // The first changed span names the entry. Tiles take the span's own index; everything else
        // takes the description's index.
        if (m_open->subject == Subject::None) {
            m_open->subject = s.subject;
            m_open->index = s.subject == Subject::InputTiles ? s.index : d.index;
        }
        if (s.subject == Subject::LayerFade)
            m_open->fadeLayers.insert(s.index);
    }
    if (d.subject == Subject::TestPattern && d.testPattern != m->testPattern) {
        // patternBefore is set only the first time, so several pattern changes in one action undo
        // back to the first value.
        if (e->patternBefore < 0)
            e->patternBefore = m->testPattern;
        e->patternAfter = d.testPattern;
        m->testPattern = d.testPattern;
        changedAny = true;
        if (m_open->subject == Subject::None)
            m_open->subject = Subject::TestPattern;
    }
    // Without a change nothing is queued to replay, and the close timer is not started.
    if (!changedAny)
        return;
    for (const Send &s : d.sends)
        addSend(e->redoSends, s);
    // Without its own undo sends, undo resends the forward commands. start builds them from the
    // model after apply has restored the old values.
    for (const Send &s : d.undoSends.isEmpty() ? d.sends : d.undoSends)
        addSend(e->undoSends, s);
    // Further edits while the timer runs join the same entry; the timer is not restarted.
    if (m_scopeDepth == 0 && !m_closeTimer.isActive())
        m_closeTimer.start();
}

void UndoHistory::closeOpen()
{
    m_closeTimer.stop();
    if (!m_open)
        return;
    // Moving the entry out first leaves m_open empty even when the entry turns out empty and is
    // dropped.
    std::unique_ptr<Open> open = std::move(m_open);
    std::unique_ptr<UndoEntry> entry = std::move(open->entry);
    entry->settle();
    if (entry->empty())
        return;
    // A move that also changed the size is named by the size.
    auto changes = [&](Subject subject) {
        return std::any_of(entry->changes.begin(), entry->changes.end(),
                           [subject](const UndoEntry::Change &c) { return c.span.subject == subject; });
    };
    // When the move also changed the size, the resize name wins: the same applies to an output
    // move that changed its window.
    if (open->subject == Subject::LayerMove && changes(Subject::LayerResize))
        open->subject = Subject::LayerResize;
    if (open->subject == Subject::OutputMove && changes(Subject::OutputWindow))
        open->subject = Subject::OutputWindow;
    entry->subject = open->subject;
    entry->index = open->index;
    entry->groupFade = open->subject == Subject::LayerFade && open->fadeLayers.size() > 1;
    entry->name();
    Machine *m = machineOf(entry->ip, true);
    if (!m)
        return;
    // While an undo or redo waits, the first closed entry is held and later ones are merged into
    // it by offset; finish pushes it once the operation is settled.
    if (m_op) {
        // An undo waits: this edit goes on the stack once it is settled.
        if (m_op->held) {
            for (const UndoEntry::Change &c : entry->changes)
                m_op->held->record(c.span, c.before, c.after, c.processorDecides);
        } else {
            m_op->held = std::move(entry);
        }
        return;
    }
    pushEntry(std::move(entry), m);
}

void UndoHistory::pushEntry(std::unique_ptr<UndoEntry> entry, Machine *machine)
{
    qDebug("Undo history of %s: \"%s\"", qPrintable(entry->ip), qPrintable(entry->text()));
    // The stack takes ownership. Its push calls the empty redo, so nothing is sent again.
    machine->stack->push(entry.release());
}

// Send all rewrites the whole configuration, so the history is cleared unless the batch comes from
// a replay.
void UndoHistory::batchQueued(int, const QString &ip)
{
    if (!m_replaying)
        clear(ip, QStringLiteral("Send all"));
}

void UndoHistory::answerDecoded(const QString &ip, uint16_t code, const uint8_t *payload)
{
    // Heartbeats are ignored before anything else, so they never create a machine.
    if (isHeartbeat(code))
        return;
    Machine *m = m_machines.value(ip);
    if (!m) {
        // The first answer of this processor: the model now holds what it
        // reported.
        machineOf(ip, true);
        return;
    }
    if (const Answers::Decoder *decoder = Answers::decoderFor(code)) {
        MiddleHandler *engine = GetMiddleHandler();
        // The decoder writes into the reported copy rather than the model, so the next edit's
        // before value is what the processor last reported.
        decoder->decode(Answers::Context{*engine, m->reported, engine->defaultModel(), false, payload});
    }
    if (code == kPatternAnswerCode && payload[0] == 1 && payload[1] == 1)
        m->testPattern = payload[3];
    // After a full read the reported state is the processor's own, and the history restarts from
    // it.
    if (code == kInquiryEndCode && payload[2] == kInquiryEndMark)
        clear(ip, QStringLiteral("full read of the configuration"));
}

// ---- Undo and redo ------------------------------------------------------------------

void UndoHistory::undo() { start(true); }
void UndoHistory::redo() { start(false); }

void UndoHistory::start(bool undo)
{
    if (m_op) {
        qInfo("%s ignored: the last one still waits for the processor", undo ? "Undo" : "Redo");
        return;
    }
    // An edit still being gathered is an entry of its own first.
    if (m_open)
        closeOpen();
    QUndoStack *stack = currentStack();
    if (!stack || (undo ? !stack->canUndo() : !stack->canRedo()))
        return;
    // Undo takes the command just below the index and redo the one at it. For example, with three
    // entries and the index at 3, undo takes command 2.
    auto *entry = static_cast<UndoEntry *>(
        const_cast<QUndoCommand *>(stack->command(undo ? stack->index() - 1 : stack->index())));
    if (!entry)
        return;
    // The rules are checked on a copy of the model with the entry's values; a refusal changes
    // nothing and is reported through refused.
    const QString refusal = ruleRefusal(entry, undo);
    if (!refusal.isEmpty()) {
        const QString message = (undo ? tr("Cannot undo \"%1\": %2") : tr("Cannot redo \"%1\": %2"))
                                    .arg(entry->text(), refusal);
        qWarning("%s", qPrintable(message));
        emit refused(message);
        return;
    }
    emit aboutToReplay();
    MiddleHandler *engine = GetMiddleHandler();
    MData *model = engine->modelByIP(entry->ip);
    Machine *machine = machineOf(entry->ip, false);
    if (!model || !machine)
        return;
    // m_op is set before any send, so canUndo and canRedo are false and an edit closed meanwhile
    // is held rather than pushed.
    m_op = std::make_unique<Operation>();
    m_op->stack = stack;
    m_op->entry = entry;
    m_op->undo = undo;
    qInfo("%s \"%s\" on %s", undo ? "Undo" : "Redo", qPrintable(entry->text()), qPrintable(entry->ip));
    // The model is written before the commands are built, so they carry the restored values.
    apply(entry, undo);
    if (entry->patternBefore != entry->patternAfter)
        machine->testPattern = undo ? entry->patternBefore : entry->patternAfter;

    bool lost = false;
    m_replaying = true;
    for (const Send &s : undo ? entry->undoSends : entry->redoSends) {
        const CommandFields::Built b = CommandFields::build(s, *model);
        engine->SendCommand(b.params(), s.type, b.extraBytes(), entry->ip);
        // A serial of 0 means the command got none, so its outcome can never arrive. The operation
        // is then failed as soon as sending is done.
        if (const quint64 serial = engine->lastCommandSerial())
            m_op->waiting.insert(serial);
        else
            lost = true;
    }
    if (entry->patternBefore != entry->patternAfter) {
        const int32_t pattern = undo ? entry->patternBefore : entry->patternAfter;
        engine->SendCommand(&pattern, SEND_PATTERNSELECTCMD, nullptr, entry->ip);
        if (const quint64 serial = engine->lastCommandSerial())
            m_op->waiting.insert(serial);
        else
            lost = true;
        if (entry->ip == engine->currentIP())
            emit engine->SigUIRefreshTestPattern(1, pattern);
    }
    m_replaying = false;
    emit changed();
    // When no command was sent at all, nothing is waiting, and the operation succeeds at once.
    if (lost || m_op->waiting.isEmpty())
        finish(!lost);
}

void UndoHistory::On_SigCommandSettled(quint64 serial, bool acknowledged)
{
    if (!m_op || !m_op->waiting.contains(serial))
        return;
    // The first command that is not acknowledged fails the whole operation; the serials still
    // waiting are then ignored, since m_op is gone.
    if (!acknowledged) {
        finish(false);
        return;
    }
    m_op->waiting.remove(serial);
    if (m_op->waiting.isEmpty())
        finish(true);
}

void UndoHistory::finish(bool acknowledged)
{
    // m_op is moved out first, so canUndo and canRedo are true again by the time the signals below
    // are emitted.
    std::unique_ptr<Operation> op = std::move(m_op);
    if (!op)
        return;
    UndoEntry *entry = op->entry;
    if (acknowledged) {
        if (op->stack) {
            if (op->undo)
                op->stack->undo();
            else
                op->stack->redo();
        }
    } else {
        // The processor did not take it: the console shows what it had, and
        // the history stays where it was. Fields an edit of the meantime
        // changed keep that edit.
        if (op->held) {
            // For example, if an undo restored a layer's position while the operator resized the
            // layer meanwhile, the position is put back but the size keeps the new edit.
            QVector<UndoEntry::Change> kept;
            for (const UndoEntry::Change &c : entry->changes) {
                const bool touched = std::any_of(op->held->changes.begin(), op->held->changes.end(),
                                                 [&](const UndoEntry::Change &h) { return h.span.offset == c.span.offset; });
                if (!touched)
                    kept.append(c);
            }
            UndoEntry partial;
            partial.ip = entry->ip;
            partial.changes = kept;
            // Applying the opposite side puts back the values the model had before the replay, for
            // both the model and the reported copy.
            apply(&partial, !op->undo);
        } else {
            apply(entry, !op->undo);
        }
        if (Machine *machine = machineOf(entry->ip, false); machine && entry->patternBefore != entry->patternAfter)
            machine->testPattern = op->undo ? entry->patternAfter : entry->patternBefore;
        const QString message = (op->undo ? tr("Undo of \"%1\" was not acknowledged by the processor: nothing was "
                                               "undone.")
                                          : tr("Redo of \"%1\" was not acknowledged by the processor: nothing was "
                                               "redone."))
                                    .arg(entry->text());
        qWarning("%s (%s)", qPrintable(message), qPrintable(entry->ip));
        emit refused(message);
    }
    // The held edit is pushed whether or not the replay was acknowledged.
    if (op->held) {
        if (Machine *m = machineOf(op->held->ip, true))
            pushEntry(std::move(op->held), m);
    }
    emit changed();
}

void UndoHistory::apply(UndoEntry *entry, bool before)
{
    MData *model = GetMiddleHandler()->modelByIP(entry->ip);
    Machine *machine = machineOf(entry->ip, false);
    if (!model)
        return;
    for (const UndoEntry::Change &c : entry->changes) {
        // On the after side, a field the processor decides is left for its answer to bring.
        if (!before && c.processorDecides)
            continue;  // the processor's answer brings the value
        writeAt(*model, c.span, before ? c.before : c.after);
        // The reported copy is written too, so the next edit's before matches what was just sent.
        if (machine)
            writeAt(machine->reported, c.span, before ? c.before : c.after);
    }
    refresh(entry);
}

void UndoHistory::refresh(UndoEntry *entry) const
{
    MiddleHandler *engine = GetMiddleHandler();
    // Only the machine shown now gets UI refreshes; other machines' panels are refreshed when they
    // become current.
    if (entry->ip != engine->currentIP())
        return;
    QSet<QString> done;
    for (const UndoEntry::Change &c : entry->changes) {
        const Span &s = c.span;
        // The key is the refresh kind plus both indices. Two changes of Layer 2 that both need
        // LayerData emit SigUIRefreshLayerData(2) only once.
        const QString key = QStringLiteral("%1/%2/%3").arg(int(s.refresh)).arg(s.index).arg(s.index2);
        if (done.contains(key))
            continue;
        done.insert(key);
        switch (s.refresh) {
        case Refresh::None: break;
        case Refresh::AllCfg: emit engine->SigUIRefreshAllCfg(); break;
        case Refresh::LayerData: emit engine->SigUIRefreshLayerData(s.index); break;
        case Refresh::LayerZoom: emit engine->SigUIRefreshLayerZoomData(s.index); break;
        case Refresh::LayerChromaKey: emit engine->SigUIRefreshLayerChromaKey(s.index); break;
        case Refresh::LayerPicture: emit engine->SigUIRefreshPictureData(s.index); break;
        case Refresh::OutputWindow: emit engine->SigUIRefreshOutputWindow(s.index); break;
        case Refresh::OutputReso: emit engine->SigUIRefreshOutputReso(); break;
        case Refresh::HdmiSetting: emit engine->SigUIRefreshOutputHdmiSetting(0); break;
        case Refresh::InputCfg: emit engine->SigUIRefreshInputCfg(); break;
        case Refresh::InputCrop: emit engine->SigUIRefreshInputCrop(s.index, s.index2); break;
        case Refresh::InputEdid: emit engine->SigUIRefreshInputEdid(s.index, s.index2); break;
        case Refresh::InputTile: emit engine->SigUIRefreshInputTile(); break;
        case Refresh::TakeData: emit engine->SigUIRefreshTakeData(); break;
        }
    }
}

// The layer rules the layer panel applies to the operator's edits, applied
// to the state an undo or redo would bring back: something done meanwhile
// without an entry (a signal that changed, an edit on another machine's
// behalf) may have made it impossible.
QString UndoHistory::ruleRefusal(UndoEntry *entry, bool before) const
{
    MData *model = GetMiddleHandler()->modelByIP(entry->ip);
    if (!model)
        return tr("the processor is no longer in the list");
    // The rules run on a copy, so a refusal leaves the model as it was.
    MData candidate = *model;
    // Each set gathers the layers whose fields the entry changes, by the rule they must pass:
    // placement, source beside the other layers, or rotation.
    QSet<int> placed, sourced, rotated;
    for (const UndoEntry::Change &c : entry->changes) {
        writeAt(candidate, c.span, before ? c.before : c.after);
        switch (c.span.subject) {
        case Subject::LayerMove:
        case Subject::LayerResize:
        case Subject::LayerLogo:
            placed.insert(c.span.index);
            break;
        case Subject::LayerOnOff:
            placed.insert(c.span.index);
            sourced.insert(c.span.index);
            break;
        case Subject::LayerSource:
            sourced.insert(c.span.index);
            rotated.insert(c.span.index);
            break;
        case Subject::LayerRotation:
            rotated.insert(c.span.index);
            break;
        default:
            break;
        }
    }
    const int mode = candidate.SYSTEMWORK;
    for (int layer : placed) {
        const M_LayerCfg *l = LayerRules::pageLayer(candidate, layer);
        if (!l)
            continue;
        const QRect r = LayerRules::layerRect(*l);
        // Layer numbers in the messages count from 1, as the operator sees them.
        if (!LayerRules::inLayerSpace(r))
            return tr("Layer %1 would lie outside the layer space").arg(layer + 1);
        const QRect limit = LayerRules::layerLimitRect(candidate, layer);
        if (limit.isValid() && !limit.contains(r))
            return tr("Layer %1 would lie outside its limit").arg(layer + 1);
        // The scaler check applies only in mosaic mode and only to a layer that is on.
        if (mode == MOSAIC_MODE && l->LAYERONOFF && !LayerRules::resourceOk(candidate, layer, r))
            return tr("the processor has no scaler left for Layer %1").arg(layer + 1);
    }
    for (int layer : sourced) {
        const M_LayerCfg *l = LayerRules::pageLayer(candidate, layer);
        if (l && l->LAYERONOFF && (mode == MOSAIC_MODE || mode == SWITCHER_MODE) &&
            !LayerRules::tileAllowed(candidate, layer))
            return tr("the source of Layer %1 cannot be shown beside the other layers").arg(layer + 1);
    }
    for (int layer : rotated) {
        const M_LayerCfg *l = LayerRules::pageLayer(candidate, layer);
        if (l && l->LAYERROTATION != ROTATION_NONE && !LayerRules::rotationAllowed(candidate, layer))
            return tr("Layer %1 cannot be rotated with that source or place").arg(layer + 1);
    }
    // An empty string means every rule passed and the replay may go ahead.
    return QString();
}
