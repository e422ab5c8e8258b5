// The print dialog of a document window's report, opened modally over the
// window under the caption the print step gives, for the document the
// window's print request names.
#pragma once

#include "printing/PrintRequest.h"

#include <QString>

struct AppState;
class QWidget;

namespace ReportDialog {

template <class Dialog>
void open(AppState& st, QWidget* parent, const QString& caption, const PrintRequest& request)
{
    Dialog dlg(st, request, parent);
    dlg.setWindowTitle(caption);
    dlg.exec();
}

}  // namespace ReportDialog
