#pragma once
// The error box at the edge of every handler.

#include <QString>
#include <functional>
#include <utility>

#include "engine/Errors.h"

namespace ui {

// Shows an error's message in the error box. Tests install a sink that records it instead.
void ShowError(const QString& message);
void SetErrorSink(std::function<void(const QString&)> sink);
// How many errors were shown so far; a control sees by it whether its handler failed.
int ErrorsShown();

// Runs a handler; an error it does not catch abandons it and is shown in the error box.
template <class F>
void Guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const pavona::Error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Wraps a handler for connect(): the slot runs it under Guarded.
template <class F>
auto Handler(F handler) {
    return [handler = std::move(handler)](auto&&...) { Guarded(handler); };
}

}  // namespace ui
