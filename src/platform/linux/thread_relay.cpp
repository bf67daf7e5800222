/*
 * Runs work on detached threads and posts calls to the receiver's event loop, with a mutex in the
 * shared state, which a running thread can keep alive past the relay, ordering each delivery
 * against destruction.
 */
#include "platform/linux/thread_relay.h"

#include <pthread.h>

#include <system_error>
#include <thread>

ThreadRelay::ThreadRelay()
    : receiver_(std::make_unique<QObject>()), shared_(std::make_shared<Shared>()) {
    shared_->Receiver = receiver_.get();
}

ThreadRelay::~ThreadRelay() {
    const std::lock_guard lock(shared_->Mutex);
    shared_->Receiver = nullptr;
    // Deleting the receiver drops what was handed to it and not yet delivered.
    receiver_.reset();
}

bool ThreadRelay::Start(std::function<void()> work) {
    try {
        std::thread thread([work = std::move(work)] {
            pthread_setname_np(pthread_self(), "quorv-bus");
            work();
        });
        thread.detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void ThreadRelay::Deliver(Shared& shared, std::function<void()> call) {
    const std::lock_guard lock(shared.Mutex);
    if (shared.Receiver) {
        // Queued even on the receiver's own thread, so when Start fails the callback still does
        // not run inside Run.
        QMetaObject::invokeMethod(shared.Receiver, std::move(call), Qt::QueuedConnection);
    }
}
