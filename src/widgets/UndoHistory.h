// The operator's edits, one history per processor, to take them back and
// do them again (Ctrl+Z, Ctrl+Shift+Z / Ctrl+Y and the title bar's buttons).
//
// Every edit reaches the processor the same way: a page writes the model,
// then calls SendCommand. The history watches that seam: it keeps, per
// processor, a copy of the configuration as the processor last reported it
// (every answer is decoded into it as well) and, when an edit is sent, the
// fields that command carries which differ between the model and that copy
// are the edit: old and new values, plus the command to send them again.
// The commands of one operator action (one turn of the event loop, or a
// scope such as a burst of arrow keys) make one entry.
//
// Undo writes the old values into the model, redraws, and sends the same
// commands again through SendCommand (so they take the same path and
// queue); the entry counts as undone only when the processor acknowledged
// every one of them. A refused or lost undo leaves the history where it was
// and the model as it was. Redo is the same with the new values.
//
// Not recorded: working or output mode switches, factory reset, preset
// load, save and clear, schedule tasks, logo capture, take, freeze, Send all
// and the upgrade. Those that replace the processor's state (mode switches,
// factory reset, preset load, Send all), and a full read of the
// configuration, clear that processor's history (noted in the log).
#pragma once

#include "protocol/CommandFields.h"
#include "protocol/MiddleHandler.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class QUndoGroup;
class QUndoStack;
class UndoEntry;

class UndoHistory : public QObject, public CommandObserver
{
    Q_OBJECT
public:
    // The history of this process, made on first use; from then on it
    // watches what the engine sends and receives.
    static UndoHistory *instance();
    // The history if one was made, else nullptr.
    static UndoHistory *existing();

    ~UndoHistory() override;

    // The stack of a processor (made when needed), and the current one's.
    QUndoStack *stackOf(const QString &ip);
    QUndoStack *currentStack();
    QUndoGroup *group() const { return m_group; }

    bool canUndo() const;
    bool canRedo() const;
    // Names of the edits the next undo / redo would take back or do again.
    QString undoText() const;
    QString redoText() const;
    // An undo or redo waits for the processor's acknowledgement.
    bool isBusy() const { return m_op != nullptr; }

    // Edits sent while a scope is open (scopes nest) make one entry, also
    // over several turns of the event loop: an arrow-key burst on the canvas.
    void beginScope();
    void endScope();
    bool inScope() const { return m_scopeDepth > 0; }

    // The translated name of an edit.
    static QString editName(CommandFields::Subject subject, int index);
    // The tooltip line that lists what cannot be undone.
    static QString notUndoableText();
    // Names the entries again in the language now installed.
    void retranslate();

    // CommandObserver
    void commandQueued(const void *params, CommandType type, const uint8_t *extra, const QString &ip,
                       quint64 serial) override;
    void batchQueued(int kind, const QString &ip) override;
    void answerDecoded(const QString &ip, uint16_t code, const uint8_t *payload) override;

public slots:
    void undo();
    void redo();
    // Forgets the history of one processor (the log says why).
    void clear(const QString &ip, const QString &why);

signals:
    // What the buttons show may have changed.
    void changed();
    // An undo or redo was refused by the layer rules or not acknowledged by
    // the processor; the history stays where it was. The text is for the
    // operator.
    void refused(QString message);
    // An undo or redo is about to change the configuration: gestures under
    // way (an arrow-key burst) drop what they still meant to send.
    void aboutToReplay();

private:
    struct Machine;
    struct Open;
    struct Operation;

    UndoHistory();
    Machine *machineOf(const QString &ip, bool make);
    void closeOpen();
    void pushEntry(std::unique_ptr<UndoEntry> entry, Machine *machine);
    void start(bool undo);
    // Writes the values of one side of an entry into the model and the
    // processor's copy, and redraws when the processor is the current one.
    void apply(UndoEntry *entry, bool before);
    QString ruleRefusal(UndoEntry *entry, bool before) const;
    void refresh(UndoEntry *entry) const;
    void On_SigCommandSettled(quint64 serial, bool acknowledged);
    void finish(bool acknowledged);
    void On_SigCurrentMachineChanged(QString ip);

    QUndoGroup *m_group = nullptr;
    QHash<QString, Machine *> m_machines;
    std::unique_ptr<Open> m_open;
    std::unique_ptr<Operation> m_op;
    QTimer m_closeTimer;
    int m_scopeDepth = 0;
    bool m_replaying = false;
};
