#include "ui/toolkit/Focus.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>

#include "ui/toolkit/Errors.h"

namespace ui {

namespace {

// Each window remembers the control that last had the focus in it. When the focus arrives at
// another control of that window, the remembered one is left.
class FocusTracker : public QObject {
  public:
    static FocusTracker& Instance() {
        static FocusTracker* tracker = new FocusTracker(qApp);
        return *tracker;
    }

    void SetExitHandler(QWidget* control, std::function<void()> handler) {
        exitHandlers_.insert(control, std::move(handler));
        connect(control, &QObject::destroyed, this,
                [this, control] { exitHandlers_.remove(control); });
    }

    bool suspended = false;

    // A focus move into a window that is not active takes effect only when the window manager
    // activates it; the control left there gets its exit now, inside the move, all the same.
    void MovingInto(QWidget* control) {
        if (!suspended && control->window() != QApplication::activeWindow()) {
            Arrived(control);
        }
    }

  private:
    explicit FocusTracker(QObject* parent) : QObject(parent) {
        connect(qApp, &QApplication::focusChanged, this, &FocusTracker::FocusChanged);
    }

    void FocusChanged(QWidget*, QWidget* now) {
        if (now != nullptr && !suspended) {
            Arrived(now);
        }
    }

    void Arrived(QWidget* now) {
        QWidget* window = now->window();
        auto it = lastFocus_.find(window);
        if (it == lastFocus_.end()) {
            lastFocus_.insert(window, now);
            connect(window, &QObject::destroyed, this,
                    [this, window] { lastFocus_.remove(window); });
            return;
        }
        QPointer<QWidget> previous = it.value();
        if (previous == now) {
            return;
        }
        // Remember first: the exit handler may move the focus on, and that nested move must
        // see the focus where it now is.
        it.value() = now;
        if (previous) {
            auto handler = exitHandlers_.constFind(previous.data());
            if (handler != exitHandlers_.constEnd()) {
                auto run = handler.value();
                Guarded(run);
            }
        }
    }

    QHash<QWidget*, QPointer<QWidget>> lastFocus_;
    QHash<QWidget*, std::function<void()>> exitHandlers_;
};

}  // namespace

void StartFocusTracking() {
    FocusTracker::Instance();
}

void SetExitHandler(QWidget* control, std::function<void()> handler) {
    FocusTracker::Instance().SetExitHandler(control, std::move(handler));
}

void SuspendExitProcessing(bool suspended) {
    FocusTracker::Instance().suspended = suspended;
}

void FocusTo(QWidget* control) {
    QWidget* window = control->window();
    // A hidden window is not shown by this: the control takes the focus when it is.
    if (window->isVisible() && QApplication::activeWindow() != window) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            window->raise();
        }
        window->activateWindow();
    }
    FocusTracker::Instance().MovingInto(control);
    // As by Tab: an edit field entered selects its text, so typing replaces it.
    control->setFocus(Qt::TabFocusReason);
}

}  // namespace ui
