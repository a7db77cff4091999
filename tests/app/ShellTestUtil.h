// Helpers of the application-shell tests: answering the modal message box a
// flow raises, and running widget tests that may open sockets inside a
// private network namespace.
#pragma once

#include "app/CustomMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace shelltest {

// The open modal CustomMsgBox, or nullptr.
inline CustomMsgBox *modalMsgBox()
{
    if (auto *box = qobject_cast<CustomMsgBox *>(QApplication::activeModalWidget()))
        return box;
    for (QWidget *w : QApplication::allWidgets()) {
        auto *box = qobject_cast<CustomMsgBox *>(w);
        if (box && box->isVisible() && box->testAttribute(Qt::WA_ShowModal))
            return box;
    }
    return nullptr;
}

// Once a modal CustomMsgBox is up (polled every 10 ms for up to 5 s), runs
// act on it. seen, when given, tells whether a box was found.
inline void whenModalBox(std::function<void(CustomMsgBox *)> act, bool *seen = nullptr)
{
    if (seen)
        *seen = false;
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act, seen]() {
        CustomMsgBox *box = modalMsgBox();
        if (!box && clock->elapsed() < 5000)
            return;
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (box) {
            if (seen)
                *seen = true;
            act(box);
        }
    });
    poll->start(10);
}

inline void clickStandard(CustomMsgBox *box, QDialogButtonBox::StandardButton which)
{
    if (QPushButton *button = box->buttonBox()->button(which))
        button->click();
}

// Re-runs the test executable inside a fresh network namespace (unshare -n)
// when it can; otherwise returns with Q7_NO_PRIVATE_NET set so that tests
// which would open sockets skip themselves.
inline void enterPrivateNetwork(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("Q7_IN_PRIVATE_NET") || qEnvironmentVariableIsSet("Q7_NO_PRIVATE_NET"))
        return;
    if (std::system("unshare -n true >/dev/null 2>&1") != 0) {
        qputenv("Q7_NO_PRIVATE_NET", "1");
        return;
    }
    qputenv("Q7_IN_PRIVATE_NET", "1");
    std::vector<char *> args;
    args.push_back(const_cast<char *>("unshare"));
    args.push_back(const_cast<char *>("-n"));
    args.push_back(const_cast<char *>("--"));
    // The namespace runs this very executable again.
    static char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        qunsetenv("Q7_IN_PRIVATE_NET");
        qputenv("Q7_NO_PRIVATE_NET", "1");
        return;
    }
    self[n] = '\0';
    args.push_back(self);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    std::fflush(nullptr);
    execvp("unshare", args.data());
    // exec failed: run here, without sockets.
    qunsetenv("Q7_IN_PRIVATE_NET");
    qputenv("Q7_NO_PRIVATE_NET", "1");
}

inline bool inPrivateNetwork()
{
    return qEnvironmentVariableIsSet("Q7_IN_PRIVATE_NET");
}

} // namespace shelltest
