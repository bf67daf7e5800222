#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

// Runs work that may block (a bus that has stopped answering) on threads of its
// own and hands each result to the thread that made the relay, through its event
// loop, for as long as the relay lives; results that come later are dropped.
// The threads are never waited for: a call blocked on a frozen service must not
// hold up the clock's end.
class ThreadRelay {
  public:
    ThreadRelay();
    ~ThreadRelay();
    ThreadRelay(const ThreadRelay&) = delete;
    ThreadRelay& operator=(const ThreadRelay&) = delete;

    // `done` gets Result{} when no thread can be had.
    template <class Result>
    void Run(std::function<Result()> job, std::function<void(Result)> done) {
        struct Task {
            std::function<Result()> Job;
            std::function<void(Result)> Done;
            Result Outcome{};
        };
        auto task = std::make_shared<Task>(Task{std::move(job), std::move(done)});
        const auto hand = [task] { task->Done(task->Outcome); };
        if (!Start([shared = shared_, task, hand] {
                task->Outcome = task->Job();
                Deliver(*shared, hand);
            })) {
            Deliver(*shared_, hand);
        }
    }

  private:
    struct Shared {
        std::mutex Mutex;
        QObject* Receiver = nullptr;  // null once the relay is gone
    };
    static bool Start(std::function<void()> work);
    static void Deliver(Shared& shared, std::function<void()> call);

    std::unique_ptr<QObject> receiver_;
    std::shared_ptr<Shared> shared_;
};
