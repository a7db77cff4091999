// The "Remote Control" group of the MISC. page: turns the console's remote
// control (HTTP/WebSocket and OSC) on and off, with its ports, the
// addresses it listens on, the OSC senders it takes beyond this computer and
// the bearer token HTTP wants there. What is set is remembered in the
// settings file and applied at once; the group shows what the service is
// doing (also when the command line started it).
#pragma once

#include "files/AppConfig.h"

#include <QWidget>

namespace Ui {
class RemoteControlGroup;
}

class RemoteService;

class RemoteControlGroup : public QWidget
{
    Q_OBJECT
public:
    explicit RemoteControlGroup(QWidget *parent = nullptr, RemoteService *service = nullptr);
    ~RemoteControlGroup() override;

    // The settings as the fields show them.
    AppConfig::RemoteSettings fieldSettings() const;

private slots:
    void on_remoteOnBtn_clicked(bool on);
    void on_newTokenBtn_clicked();
    void onFieldEdited();
    void showState();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showSettings(const AppConfig::RemoteSettings &settings);
    // Remembers the fields and restarts the service when it is on.
    void apply(bool on);

    Ui::RemoteControlGroup *ui;
    RemoteService *m_service;
    QString m_token;
    QString m_error;  // why the last start failed
};
