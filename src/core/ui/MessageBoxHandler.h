// Shows the program's message boxes as QMessageBox.
#pragma once

namespace MessageBoxHandler {
void install();
}
