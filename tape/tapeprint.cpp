/*
 * Lays the tape's rows out for one printer and paints them page by page. layoutFor() measures with
 * the printer's own font metrics and yields a Layout; print() makes it once and hands it to
 * paintPage() for each page, so all pages of a run agree. rowsPerPage() and pageCount() go through
 * the same calculation, and their answers hold only while the printer's page setup and resolution
 * stay as they are.
 */
#include "tape/tapeprint.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace qwerl {

namespace {

constexpr double HeaderPoints = 9;

} // namespace

struct TapePrint::Layout {
    QRectF area;      // the printable area, in the painter's coordinates
    QFont rowFont;    // the tape font, made smaller only if the rows would not fit across
    QFont headerFont; // header and page numbers
    double headerHeight = 0;
    double footerHeight = 0;
    double rowHeight = 0;
    double numberWidth = 0;
    double markWidth = 0;
    double left = 0; // the number column's left edge; the tape strip is centred on the page
    int rowsPerPage = 1;
    int pages = 1;
};

// Cuts one line after another off the front of the text. A last line without CR LF still becomes a
// row, while a closing CR LF adds no empty one. A line without a tab is all number, with an empty
// mark.
std::vector<TapePrint::Row> TapePrint::RowsOfTapeText(std::string_view text)
{
    std::vector<Row> rows;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        const std::size_t tab = line.find('\t');
        const std::string_view number = line.substr(0, tab);
        const std::string_view mark =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        rows.push_back({QString::fromUtf8(number.data(), static_cast<qsizetype>(number.size())),
                        QString::fromUtf8(mark.data(), static_cast<qsizetype>(mark.size()))});
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
    return rows;
}

TapePrint::TapePrint(std::vector<Row> rows, const QFont& font, QString title, QString date)
    : m_rows(std::move(rows)), m_font(font), m_title(std::move(title)), m_date(std::move(date))
{}

TapePrint::Layout TapePrint::layoutFor(const QPrinter& printer) const
{
    Layout layout;
    // The painter's origin is the printable area's corner.
    layout.area =
        QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    layout.headerFont = QGuiApplication::font();
    layout.headerFont.setPointSizeF(HeaderPoints);
    // Passing the printer makes the metrics count in its pixels, not the screen's, as the page
    // area does.
    const QFontMetricsF header(layout.headerFont, &printer);
    layout.headerHeight = 2 * header.height();
    layout.footerHeight = 2 * header.height();

    layout.rowFont = m_font;
    // The first pass measures the font as given; if the rows are too wide, it scales the font and
    // the second pass measures again, since widths and row height must belong to the new size. A
    // 10-point font needing 1200 pixels on 1000 becomes about 8.3 points. A font set in pixels
    // reports a point size of -1 and is left unscaled.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QFontMetricsF metrics(layout.rowFont, &printer);
        layout.numberWidth = 0;
        layout.markWidth = 0;
        for (const Row& row : m_rows) {
            layout.numberWidth =
                std::max(layout.numberWidth, metrics.horizontalAdvance(row.number));
            layout.markWidth = std::max(layout.markWidth, metrics.horizontalAdvance(row.mark));
        }
        layout.rowHeight = metrics.lineSpacing();
        const double across = layout.numberWidth + layout.markWidth;
        if (across <= layout.area.width() || layout.rowFont.pointSizeF() <= 0)
            break;
        // A large tape font on a narrow page: smaller, so that no number is cut.
        layout.rowFont.setPointSizeF(layout.rowFont.pointSizeF() * layout.area.width() / across);
    }
    layout.left = std::max(0.0, (layout.area.width() - layout.numberWidth - layout.markWidth) / 2);
    const double body = layout.area.height() - layout.headerHeight - layout.footerHeight;
    // Only whole rows count, and at least one, which also keeps the page count below from dividing
    // by zero when header and footer leave no room.
    layout.rowsPerPage = std::max(1, static_cast<int>(std::floor(body / layout.rowHeight)));
    const auto rows = static_cast<int>(m_rows.size());
    // Rounds up: 101 rows at 50 a page give (101 + 49) / 50 = 3 pages. An empty tape still has one
    // page.
    layout.pages = std::max(1, (rows + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

int TapePrint::rowsPerPage(const QPrinter& printer) const { return layoutFor(printer).rowsPerPage; }

int TapePrint::pageCount(const QPrinter& printer) const { return layoutFor(printer).pages; }

bool TapePrint::print(QPrinter& printer) const
{
    const Layout layout = layoutFor(printer);
    int first = 1;
    int last = layout.pages;
    // Qt reports 0 for a page that is not set: without a first page everything is printed, without
    // a last page the range runs to the end. Clamping turns 3 to 9 of 5 pages into 3 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, layout.pages);
        last =
            std::clamp(printer.toPage() > 0 ? printer.toPage() : layout.pages, first, layout.pages);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        // The printer stands on a fresh page after begin(), so a new one is asked for only between
        // pages; otherwise a blank sheet would come first.
        if (page > first && !printer.newPage())
            return false;
        paintPage(painter, layout, page);
    }
    return painter.end();
}

void TapePrint::paintPage(QPainter& painter, const Layout& layout, int page) const
{
    const QRectF& area = layout.area;
    painter.setPen(Qt::black);

    // The header: the tape's name on the left, the date on the right, a rule below.
    painter.setFont(layout.headerFont);
    const QFontMetricsF header(layout.headerFont, painter.device());
    const QRectF headerLine(area.left(), area.top(), area.width(), header.height());
    const double dateWidth = header.horizontalAdvance(m_date);
    painter.drawText(headerLine, Qt::AlignRight | Qt::AlignVCenter, m_date);
    // Leaves about four characters between title and date. A longer title is shortened in its
    // middle, so its beginning and end stay readable.
    const double titleRoom =
        std::max(0.0, area.width() - dateWidth - header.averageCharWidth() * 4);
    painter.drawText(headerLine, Qt::AlignLeft | Qt::AlignVCenter,
                     header.elidedText(m_title, Qt::ElideMiddle, titleRoom));
    // At 1.4 line heights the rule lies below the header text and inside the two line heights
    // layoutFor() reserves, clear of the first row.
    const double rule = area.top() + header.height() * 1.4;
    painter.drawLine(QPointF(area.left(), rule), QPointF(area.right(), rule));

    // The rows of this page.
    painter.setFont(layout.rowFont);
    // Pages count from 1, rows from 0: at 50 rows a page, page 3 begins with row 100, and with 101
    // rows in all it ends after that one.
    const auto begin = static_cast<std::size_t>((page - 1) * layout.rowsPerPage);
    const std::size_t end =
        std::min(m_rows.size(), begin + static_cast<std::size_t>(layout.rowsPerPage));
    double y = area.top() + layout.headerHeight;
    for (std::size_t i = begin; i < end; ++i) {
        const Row& row = m_rows[i];
        painter.drawText(QRectF(area.left() + layout.left, y, layout.numberWidth, layout.rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, row.number);
        painter.drawText(QRectF(area.left() + layout.left + layout.numberWidth, y, layout.markWidth,
                                layout.rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.mark);
        y += layout.rowHeight;
    }

    // The page number.
    painter.setFont(layout.headerFont);
    // Uses the lower of the two line heights reserved for the footer, so a blank line separates it
    // from the rows.
    const QRectF footer(area.left(), area.bottom() - header.height(), area.width(),
                        header.height());
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Page %1 of %2").arg(page).arg(layout.pages));
}

} // namespace qwerl
