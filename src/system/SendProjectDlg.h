// Sending an off-line project to a processor, in two steps: the operator
// chooses the processor from those the COMM. page lists; the console reads
// that processor's configuration (without choosing it yet) and shows what
// will change, page by page, with the processor's value and the project's.
// Only "Send" goes on; the system page then sends the whole configuration.
// Cancel, or closing the dialog, sends nothing.
#pragma once

#include "model/MData.h"
#include "model/ModelDiff.h"

#include <QDialog>
#include <QList>
#include <QString>

class ProgressWait;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TitleBar;

namespace Ui {
class SendProjectDlg;
}

class SendProjectDlg : public QDialog
{
    Q_OBJECT
public:
    // A processor the operator may choose: its name on the COMM. page and
    // its address.
    struct Destination {
        QString name;
        QString ip;
    };

    // How often the read's wait ticks: 100 ticks (6 s) without the end of
    // the configuration time it out.
    static constexpr int kReadTickMs = 60;

    explicit SendProjectDlg(QWidget *parent = nullptr);
    ~SendProjectDlg() override;

    // Starts over at the choice of a processor for a copy of project.
    void begin(const QList<Destination> &processors, const MData &project);

    // After the read: the chosen processor, its configuration with the
    // project over it (what it will hold once sent), and what changes.
    QString chosenIp() const { return m_ip; }
    QString chosenName() const { return m_name; }
    const MData &merged() const { return m_merged; }
    const QList<ModelDiff::Change> &changes() const { return m_changes; }
    bool showsChanges() const;

    ProgressWait *progressWait() const { return m_wait; }
    QListWidget *processorList() const;
    QTreeWidget *changeTree() const;
    QPushButton *readButton() const;
    QPushButton *sendButton() const;
    QPushButton *cancelButton() const;

signals:
    // The operator confirmed the change list for the processor at ip.
    void sendConfirmed(QString ip);

private slots:
    void on_readButton_clicked();
    void on_sendButton_clicked();
    void on_cancelButton_clicked();
    void On_SigMachineDataEnd(QString ip);
    void On_ReadTimedOut();

public slots:
    // Ends a read still under way, whichever way the dialog closes.
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showChoice();
    void showChanges();
    void stopReading();
    void translate();

    Ui::SendProjectDlg *ui;
    TitleBar *m_titleBar = nullptr;
    ProgressWait *m_wait = nullptr;
    MData m_project;
    MData m_merged;
    QString m_ip;
    QString m_name;
    bool m_reading = false;
    QList<ModelDiff::Change> m_changes;
};
