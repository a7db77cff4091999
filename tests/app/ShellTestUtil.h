// Helpers of the application-shell tests: answering the modal message box a
// flow raises. (Widget tests that may open sockets run in a private network
// namespace through NetLab::reexecIsolated.)
#pragma once

#include "widgets/CustomMsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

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

} // namespace shelltest
