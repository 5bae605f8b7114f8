#include "ui/Toolkit.h"

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// ---------------------------------------------------------------------------------------------
// Errors

std::function<void(const QString&)>& ErrorSink() {
    static std::function<void(const QString&)> sink;
    return sink;
}

// How many errors were shown so far.
int& ErrorsShown() {
    static int count = 0;
    return count;
}

// ---------------------------------------------------------------------------------------------
// Exit processing: each window remembers the control that last had the focus in it. When the
// focus arrives at another control of that window, the remembered one is left.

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

// ---------------------------------------------------------------------------------------------
// Keys

int VirtualKey(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kVkReturn;
        case Qt::Key_Left:
            return kVkLeft;
        case Qt::Key_Up:
            return kVkUp;
        case Qt::Key_Right:
            return kVkRight;
        case Qt::Key_Down:
            return kVkDown;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Delete:
            return 46;
        default:
            break;
    }
    const int key = event->key();
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return key;
    }
    return 0;
}

struct KeyHooks {
    KeyDownHandler previewDown;
    KeyPressHandler previewPress;
    KeyDownHandler down;
    KeyPressHandler press;
};

class KeyFilter : public QObject {
  public:
    static KeyFilter& Instance() {
        static KeyFilter* filter = new KeyFilter(qApp);
        return *filter;
    }

    KeyHooks& HooksOf(QWidget* control) {
        auto it = hooks_.find(control);
        if (it == hooks_.end()) {
            control->installEventFilter(this);
            connect(control, &QObject::destroyed, this,
                    [this, control] { hooks_.remove(control); });
            it = hooks_.insert(control, KeyHooks{});
        }
        return it.value();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto it = hooks_.find(static_cast<QWidget*>(watched));
        if (it == hooks_.end()) {
            return false;
        }
        // Handlers may move the focus and thereby run other handlers; work on a copy.
        const KeyHooks hooks = it.value();
        auto* key = static_cast<QKeyEvent*>(event);
        if (const int vk = VirtualKey(key); vk != 0) {
            if (hooks.previewDown) {
                Guarded([&] { hooks.previewDown(vk); });
            }
            if (hooks.down) {
                Guarded([&] { hooks.down(vk); });
            }
        }
        const QString text = key->text();
        if (text.isEmpty()) {
            return false;
        }
        int ch = text.at(0).unicode();
        if (hooks.previewPress) {
            Guarded([&] { hooks.previewPress(ch); });
        }
        if (ch != 0 && hooks.press) {
            Guarded([&] { hooks.press(ch); });
        }
        return ch == 0;
    }

  private:
    using QObject::QObject;
    QHash<QWidget*, KeyHooks> hooks_;
};

// ---------------------------------------------------------------------------------------------
// Hints

class HintFilter : public QObject {
  public:
    HintFilter(QObject* parent, std::function<bool()> on) : QObject(parent), on_(std::move(on)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && !on_()) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }

  private:
    std::function<bool()> on_;
};

class PavonaStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) {
            return 800;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// ---------------------------------------------------------------------------------------------
// Captions: with an empty title Qt shows the application's name on X11; write the empty title
// to the window's properties ourselves, after Qt has written its own.

void ClearX11Title(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr || window->windowHandle() == nullptr) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    };
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_VISIBLE_NAME"}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom(name), utf8, 8, 0, "");
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, "");
    xcb_flush(connection);
}

class EmptyCaptionKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange ||
             event->type() == QEvent::WinIdChange) &&
            window->windowTitle().isEmpty()) {
            ClearX11Title(window);
        }
        return false;
    }
};

// ---------------------------------------------------------------------------------------------
// Placement and scaling

// The frame a window manager puts around our windows, learnt from a shown window.
QMargins& KnownFrame() {
    static QMargins frame;
    return frame;
}

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

std::optional<QDate>& TodayOverride() {
    static std::optional<QDate> date;
    return date;
}

QIcon ArrowGlyph(bool up) {
    // 9 x 6 pixels, a black triangle 7 pixels wide at its base.
    QPixmap glyph(9, 6);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setPen(Qt::black);
    for (int row = 0; row < 4; ++row) {  // row 0 is the base
        const int y = up ? 4 - row : 1 + row;
        painter.drawLine(1 + row, y, 7 - row, y);
    }
    painter.end();
    return QIcon(glyph);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void InitApplication() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
    QApplication::setStyle(new PavonaStyle);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 255, 128));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    tips.setColor(QPalette::Window, QColor(255, 255, 128));
    tips.setColor(QPalette::WindowText, Qt::black);
    QToolTip::setPalette(tips);
    FocusTracker::Instance();
}

void ShowError(const QString& message) {
    ++ErrorsShown();
    if (ErrorSink()) {
        ErrorSink()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kAppTitle), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetErrorSink(std::function<void(const QString&)> sink) {
    ErrorSink() = std::move(sink);
}

void SetExitHandler(QWidget* control, std::function<void()> handler) {
    FocusTracker::Instance().SetExitHandler(control, std::move(handler));
}

void SuspendExitProcessing(bool suspended) {
    FocusTracker::Instance().suspended = suspended;
}

void SetKeyPreview(QWidget* window, KeyDownHandler down, KeyPressHandler press) {
    auto& filter = KeyFilter::Instance();
    // Only where keys arrive: a key a control ignores goes on to its parents, and it must not
    // be previewed twice.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        KeyHooks& hooks = filter.HooksOf(control);
        hooks.previewDown = down;
        hooks.previewPress = press;
    }
}

void SetKeyHandlers(QWidget* control, KeyDownHandler down, KeyPressHandler press) {
    KeyHooks& hooks = KeyFilter::Instance().HooksOf(control);
    hooks.down = std::move(down);
    hooks.press = std::move(press);
}

void SetHint(QWidget* control, const QString& hint) {
    QString lines = hint;
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    control->setToolTip(lines);
    control->setAccessibleDescription(lines);
}

void SetHintSwitch(QWidget* window, std::function<bool()> on) {
    auto* filter = new HintFilter(window, std::move(on));
    window->installEventFilter(filter);
    for (QWidget* control : window->findChildren<QWidget*>()) {
        control->installEventFilter(filter);
    }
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

QRect OuterGeometry(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (frame != client) {
        KnownFrame() = QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                frame.right() - client.right(), frame.bottom() - client.bottom());
        return frame;
    }
    // No frame known for this window: assume the one our other windows got.
    const QMargins& m = KnownFrame();
    if (window->isVisible()) {  // just shown, not yet framed
        return client.marginsAdded(m);
    }
    // Never shown: Qt keeps the outer top-left that move() was given.
    return QRect(client.topLeft(), client.size().grownBy(m));
}

void MoveOuter(QWidget* window, QPoint topLeft) {
    // Just shown, the window manager has not framed it yet and Qt would place the client area
    // where the frame belongs: place the client area inside the frame it is going to get.
    const QMargins& frame = KnownFrame();
    if (window->isVisible() && window->frameGeometry() == window->geometry() && !frame.isNull()) {
        window->setGeometry(
            QRect(topLeft + QPoint(frame.left(), frame.top()), window->geometry().size()));
        return;
    }
    // Otherwise move() places the outer edges; before the first show Qt asks the window
    // manager for the same (north-west gravity).
    window->move(topLeft);
}

int RightOf(const QWidget* mainWindow) {
    const QRect outer = OuterGeometry(mainWindow);
    return outer.left() + outer.width() + 1;
}

void ScaleToScreen(QWidget* window) {
    const int dpi = window->logicalDpiY();
    constexpr int kDesignDpi = 120;
    if (dpi == kDesignDpi || dpi <= 0) {
        return;
    }
    auto scaleFont = [dpi](QWidget* widget) {
        if (widget->testAttribute(Qt::WA_SetFont) && widget->font().pixelSize() > 0) {
            QFont font = widget->font();
            font.setPixelSize(std::max(1, MulDiv(font.pixelSize(), dpi, kDesignDpi)));
            widget->setFont(font);
        }
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QRect g = control->geometry();
        control->setGeometry(MulDiv(g.left(), dpi, kDesignDpi), MulDiv(g.top(), dpi, kDesignDpi),
                             MulDiv(g.width(), dpi, kDesignDpi),
                             MulDiv(g.height(), dpi, kDesignDpi));
        scaleFont(control);
    }
    scaleFont(window);
    const QSize size(MulDiv(window->width(), dpi, kDesignDpi),
                     MulDiv(window->height(), dpi, kDesignDpi));
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(size);
    } else {
        window->resize(size);
    }
}

QFont SansFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont SystemFont(int pixelSize) {
    // The Windows "System" font was bold.
    return SansFont(pixelSize, true);
}

void SetCaption(QWidget* window, const QString& caption) {
    window->setWindowTitle(caption);
    if (caption.isEmpty() && window->property("pavonaEmptyCaption").isNull()) {
        window->setProperty("pavonaEmptyCaption", true);
        window->installEventFilter(new EmptyCaptionKeeper(window));
        if (window->isVisible()) {
            ClearX11Title(window);
        }
    }
}

QDate Today() {
    return TodayOverride().value_or(QDate::currentDate());
}

void SetTodayForTests(std::optional<QDate> date) {
    TodayOverride() = date;
}

// ---------------------------------------------------------------------------------------------
// SpinButton

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(100);
        button->setIconSize(QSize(9, 6));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    up_->setIcon(ArrowGlyph(true));
    down_->setIcon(ArrowGlyph(false));
    for (QToolButton* arrow : {up_, down_}) {
        arrow->installEventFilter(this);
        // The press steps at once; Qt's own click would come only at the release.
        connect(arrow, &QToolButton::pressed, this, [this, arrow] {
            if (pressing_) {
                pressing_ = false;
                steppedAtPress_ = arrow;
                Step(arrow);
            }
        });
        connect(arrow, &QToolButton::clicked, this, [this, arrow] {
            if (arrow->isDown()) {  // a repeat while held
                Step(arrow);
            } else if (steppedAtPress_ == arrow) {  // the release of a press that has stepped
                steppedAtPress_ = nullptr;
            } else {  // a click not made with the mouse (a screen reader's press)
                Step(arrow);
            }
        });
    }
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    auto* arrow = qobject_cast<QToolButton*>(watched);
    if (arrow == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::MouseButtonDblClick && !arrow->isDown())) {
        pressing_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        steppedAtPress_ = nullptr;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        pressing_ = false;
        // Released off the arrow or after the hold ended: no click follows.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!arrow->isDown() || !arrow->rect().contains(at)) {
            steppedAtPress_ = nullptr;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpinButton::Step(QToolButton* arrow) {
    // An error box takes the mouse: the hold ends, and nothing steps behind the box.
    if (QApplication::activeModalWidget() != nullptr) {
        arrow->setDown(false);
        return;
    }
    const int errors = ErrorsShown();
    if (arrow == up_) {
        emit upClick();
    } else {
        emit downClick();
    }
    if (ErrorsShown() != errors) {
        arrow->setDown(false);
    }
}

void SpinButton::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace ui
