#include "formsupport.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPalette>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QToolBox>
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
    QSize need = designMinimum.expandedTo(widget->minimumSizeHint());
    // A word-wrapped text needs more height the narrower it is.
    if (layout && layout->hasHeightForWidth()) {
        const int width = qMax(widget->width(), need.width());
        need.setHeight(qMax(need.height(), layout->totalHeightForWidth(width)));
    }
    widget->setMinimumSize(need);
    widget->resize(widget->size().expandedTo(need));
}

namespace {

// Gives every page's scroll area the room of the largest page. Only a shown
// page is measured right: the widgets of a page never shown count as hidden
// in its layout, so each page is made current once while the box is shown.
void fitShownPages(QToolBox *box)
{
    const int current = box->currentIndex();
    QSize largest;
    for (int index = 0; index < box->count(); ++index) {
        box->setCurrentIndex(index);
        QWidget *page = box->widget(index);
        if (QLayout *layout = page->layout()) {
            layout->invalidate();
            layout->activate();
        }
        largest = largest.expandedTo(page->minimumSizeHint());
    }
    box->setCurrentIndex(current);
    // Each page sits in a scroll area of the tool box's own.
    for (int index = 0; index < box->count(); ++index) {
        for (QWidget *w = box->widget(index)->parentWidget(); w && w != box;
             w = w->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                const int frame = 2 * area->frameWidth();
                area->setMinimumSize(largest + QSize(frame, frame));
                break;
            }
        }
    }
}

// Fits the pages each time the tool box is shown, before its window is on
// screen.
class PageFitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            fitShownPages(static_cast<QToolBox *>(watched));
        return false;
    }
};

} // namespace

void fitPagesWithoutScrolling(QToolBox *box)
{
    const QString name = QStringLiteral("pageFitter");
    if (!box->findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) {
        auto *fitter = new PageFitter(box);
        fitter->setObjectName(name);
        box->installEventFilter(fitter);
    }
    if (box->isVisible())
        fitShownPages(box);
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
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem *cell = table->item(row, column))
            width = qMax(width, cellTextWidth(table, cell->text()));
    return width;
}

void showAllColumns(QTableWidget *table)
{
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
    if (progress == bar->value() || progress < 0 || (total != 0 && progress > total))
        return;
    bar->setValue(progress);
}
