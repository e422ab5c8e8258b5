// The print dialog of a document window's report, opened modally over the
// window under the caption the print step gives.
#pragma once

#include <QString>

struct AppState;
class QWidget;

namespace ReportDialog {

template <class Dialog>
void open(AppState& st, QWidget* parent, const QString& caption)
{
    Dialog dlg(st, parent);
    dlg.setWindowTitle(caption);
    dlg.exec();
}

}  // namespace ReportDialog
