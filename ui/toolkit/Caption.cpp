/*
 * Gives a window its caption and keeps an empty one empty under X11. SetCaption hands the text to
 * Qt; at a window's first empty caption it also attaches an event filter, which blanks the title
 * properties again after events where Qt may have written them. On platforms other than xcb the
 * blanking does nothing.
 */
#include "ui/toolkit/Caption.h"

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

// With an empty title Qt shows the application's name on X11; write the empty title to the
// window's properties ourselves, after Qt has written its own.
void ClearX11Title(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without a window handle there is no native window yet, and winId() below would force one
    // into being; the Show event brings the next chance.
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
        // Zero elements in replace mode leave the property present but empty, not deleted.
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

}  // namespace

void SetCaption(QWidget* window, const QString& caption) {
    window->setWindowTitle(caption);
    // The property marks that a keeper is installed, so repeated empty captions add no second one.
    // The window owns the keeper, which does nothing while the title has text.
    if (caption.isEmpty() && window->property("pavonaEmptyCaption").isNull()) {
        window->setProperty("pavonaEmptyCaption", true);
        window->installEventFilter(new EmptyCaptionKeeper(window));
        // The title was set before the filter existed, so a window already on screen is blanked
        // here.
        if (window->isVisible()) {
            ClearX11Title(window);
        }
    }
}

}  // namespace ui
