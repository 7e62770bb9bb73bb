#pragma once

class QWidget;

namespace las {

// The writer's options in a small modal dialog; OK stores them in the user setting "las".
void editExportOptions(QWidget* parent);

} // namespace las
