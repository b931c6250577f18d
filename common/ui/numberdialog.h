#pragma once

// A small dialog that shows a number and takes a new one. OK with a text the request refuses
// keeps the dialog open and says why on one line under the text.
#include "common/ui/dialogs.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace qwerl {

class NumberDialog final : public QDialog {
    Q_OBJECT
public:
    explicit NumberDialog(const NumberRequest& request, QWidget* parent = nullptr);

    QString text() const;
    void accept() override;

private:
    NumberRequest m_request;
    QLineEdit* m_text = nullptr;
    QLabel* m_reason = nullptr;
};

} // namespace qwerl
