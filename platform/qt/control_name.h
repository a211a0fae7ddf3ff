#pragma once
#include <QString>

namespace platform {

// The objectName a control carries for its resource id: "id<number>".
inline QString ControlName(int id) { return QStringLiteral("id%1").arg(id); }

}  // namespace platform
