#pragma once

struct QMetaObject;

namespace tool {

// The diagnostics window of a bit run's resistivity probe kind (2 Korvet,
// 3 VERER, 4 WPR, 5 Centerfire); null for any other kind.
const QMetaObject* resistivityTestDlgMeta(int kind);

} // namespace tool
