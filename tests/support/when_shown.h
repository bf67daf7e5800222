#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Answers the next modal dialog of type T as soon as it shows, while the code
// under test waits in its exec().
template <typename T>
void WhenShown(std::function<void(T&)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*dialog);
        }
    });
    poll->start();
}
