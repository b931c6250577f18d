#pragma once

// The about box. The launcher shows it at start-up (not modal) and the drag-and-drop calculator
// shows it modally from its menu. Every instance places itself at 200, 200 twips when it is made
// and deletes itself when "Ok - fine!" closes it.
#include <QDialog>

class QLabel;
class QPushButton;

class About final : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget* parent = nullptr);

private:
    QLabel* m_label1;
    QPushButton* m_command1;
};
