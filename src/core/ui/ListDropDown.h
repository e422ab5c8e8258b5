// Lists of the account definition windows drop down when the keyboard
// reaches them (Enter or Tab), so the user picks with the arrows and Enter.
#pragma once

class QComboBox;

namespace ListDropDown {

void install(QComboBox* combo);

}  // namespace ListDropDown
