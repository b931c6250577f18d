#pragma once

// The paper tape on printed pages: the rows in the tape's font, each number right-aligned with its
// mark beside it as on the screen, under a header with the tape's name and the date, and the page
// number at the foot of each page. A page ends between two rows, never inside one.
#include <QFont>
#include <QString>

#include <string_view>
#include <vector>

class QPainter;
class QPrinter;

namespace qwerl {

class TapePrint {
public:
    struct Row {
        QString number;
        QString mark;

        bool operator==(const Row&) const = default;
    };

    // The rows of a tape text as Copy and Save produce it: number cell, tab, mark cell, CR LF.
    static std::vector<Row> RowsOfTapeText(std::string_view text);

    TapePrint(std::vector<Row> rows, const QFont& font, QString title, QString date);

    // Every page, or the pages the print dialog's range names; false when the printer cannot
    // start (a PDF file that cannot be written).
    bool print(QPrinter& printer) const;

    // How the rows fall on this printer's pages.
    int rowsPerPage(const QPrinter& printer) const;
    int pageCount(const QPrinter& printer) const;

private:
    struct Layout;
    Layout layoutFor(const QPrinter& printer) const;
    void paintPage(QPainter& painter, const Layout& layout, int page) const;

    std::vector<Row> m_rows;
    QFont m_font;
    QString m_title;
    QString m_date;
};

} // namespace qwerl
