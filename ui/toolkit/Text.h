#pragma once
// Texts cross into the engine and the settings file as UTF-8.

#include <QString>
#include <string>
#include <string_view>

namespace ui {

inline std::string ToStd(const QString& text) {
    return text.toStdString();
}
inline QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ui
