/*
 * Sizes forms, tables and progress bars to what their current contents need, and loads built-in
 * pictures at the screen's pixel ratio. The sizing helpers expand a design size by the layout's
 * minimum size hint, so a form is never smaller than either. growToContents first re-runs the
 * layout so that the hint reflects text changed since. Table widths are measured through the style
 * the way cells are drawn, and showAllColumns adds up the current column widths.
 */
#include "formsupport.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QWidget>

void resizeToDesign(QWidget *form, const QSize &designSize)
{
    form->resize(designSize.expandedTo(form->minimumSizeHint()));
}

void growToContents(QWidget *widget, const QSize &designMinimum)
{
    // The layout measures its contents afresh, not from before the change.
    QLayout *layout = widget->layout();
    if (layout) {
        layout->invalidate();
        layout->activate();
    }
    // A design minimum of 300×200 with a hint of 350×180 gives 350×200.
    QSize need = designMinimum.expandedTo(widget->minimumSizeHint());
    // A word-wrapped text needs more height the narrower it is.
    if (layout && layout->hasHeightForWidth()) {
        // Asks for the height at the width the widget will have once resized, which is never less
        // than its current width.
        const int width = qMax(widget->width(), need.width());
        need.setHeight(qMax(need.height(), layout->totalHeightForWidth(width)));
    }
    widget->setMinimumSize(need);
    // Only grows: a widget that is already larger keeps its size.
    widget->resize(widget->size().expandedTo(need));
}

QPixmap picture(const QString &name)
{
    const QString path = QStringLiteral(":/images/") + name;
    if (qGuiApp->devicePixelRatio() > 1.0) {
        QString twice = path;
        twice.insert(twice.lastIndexOf('.'), QStringLiteral("@2x"));
        // The reader takes the ratio 2 from the name.
        const QPixmap sharp(twice);
        // Without a @2x file, the plain picture is loaded instead.
        if (!sharp.isNull())
            return sharp;
    }
    return QPixmap(path);
}

int cellTextWidth(const QTableWidget *table, const QString &text)
{
    // Measured as the table's cells measure their text, grid line included.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.fontMetrics = table->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int width =
        table->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), table).width();
    return width + (table->showGrid() ? 1 : 0);
}

int longestCellWidth(const QTableWidget *table, int column)
{
    int width = 0;
    // Rows without an item are skipped, so an empty column gives 0.
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *cell = table->item(row, column))
            width = qMax(width, cellTextWidth(table, cell->text()));
    return width;
}

void showAllColumns(QTableWidget *table)
{
    // Counts the frame on both sides, the row header and a vertical scroll bar; the column widths
    // are added next.
    int width = 2 * table->frameWidth() + table->verticalHeader()->sizeHint().width()
                + table->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column)
        width += table->columnWidth(column);
    table->setMinimumWidth(qMax(table->minimumWidth(), width));
}

void setForegroundColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setProgress(QProgressBar *bar, int progress, int total)
{
    if (bar->maximum() != total)
        bar->setRange(0, total);
    // With a total of 100, a progress of 150 or -1 leaves the bar unchanged.
    if (progress == bar->value() || progress < 0 || (total != 0 && progress > total))
        return;
    bar->setValue(progress);
}
