#pragma once

// The about box. The program shows it at start-up (not modal), and modally when the drag-and-drop
// calculator's menu asks for it. Every instance places itself at 200, 200 twips when it is made and
// deletes itself when "Ok - fine!" closes it.
#include <QDialog>

class QLabel;
class QPushButton;

namespace qwerl {

class About final : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

private:
    QLabel* m_label1;
    QPushButton* m_command1;
};

} // namespace qwerl
