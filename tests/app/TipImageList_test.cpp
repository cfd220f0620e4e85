/*
 * Checks that the program module's five tip images are distinct, mostly opaque icons of 18 by 18
 * pixels. It also checks that a grid column given them as image items draws the matching icon in
 * each cell and offers all five in its combo editor. Both tests build a Program on a fresh
 * embedded test database and call create() before reading the list.
 */
#include "Program.h"
#include "TestDatabase.h"

#include "db/DataSet.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"

#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Renders at 18 by 18 and converts to ARGB32, so two icons compare pixel by pixel in one format
// however their pixmaps were stored.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(18, 18).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(TipImageListTest, FiveDistinctImagesOfEighteenPixels)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QString()));
    program.create();
    const QList<QIcon> &images = program.module->TipImageList;
    ASSERT_EQ(images.size(), 5);
    for (int i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].availableSizes(), (QList<QSize>{QSize(18, 18)}));
        const QImage image = imageOf(images[i]);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        // More than half of the 324 pixels, so at least 163, must have nonzero alpha; a blank or
        // nearly empty icon fails.
        EXPECT_GT(drawn, 18 * 18 / 2);
        // Compares only with earlier images, so each pair is checked once and five images give ten
        // comparisons.
        for (int j = 0; j < i; ++j)
            EXPECT_NE(image, imageOf(images[j])) << "same as image " << j;
    }
}

TEST(TipImageListTest, ImageChoiceCellsShowAndOfferThem)
{
    auto database = support::TestDatabase::embedded();
    Program program(Program::paramsFor(*database, false, QString()));
    program.create();
    const QList<QIcon> &images = program.module->TipImageList;

    db::DataSet fields;
    fields.addField(QStringLiteral("SQL03_FLD_TYPE"), db::ColumnType::Text, 1);
    fields.open();
    const QStringList types = {"A", "N", "D", "O", "T"};
    for (const QString &type : types) {
        fields.append();
        fields.field(0) = type;
        fields.post();
    }

    widgets::DataGrid grid;
    grid.setDataSet(&fields);
    widgets::GridColumn *column = grid.tableView()->addColumn(QStringLiteral("SQL03_FLD_TYPE"));
    QList<widgets::GridColumn::ImageItem> items;
    for (int i = 0; i < types.size(); ++i)
        items.append({types[i], images[i], QString()});
    column->setImageItems(items);

    const widgets::GridModel *model = grid.gridModel();
    for (int row = 0; row < types.size(); ++row) {
        SCOPED_TRACE(types[row].toStdString());
        const QIcon shown = model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(imageOf(shown), imageOf(images[row]));
    }

    // The editor is made for row 2, the "D" row, with a default style option and no parent; the
    // unique_ptr owns and deletes it.
    std::unique_ptr<QWidget> editor(grid.tableView()->gridDelegate()->createEditor(nullptr, {}, model->index(2, 0)));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 5);
    for (int i = 0; i < combo->count(); ++i) {
        // Item data carries the type text in the same order as the image items were given.
        EXPECT_EQ(combo->itemData(i).toString(), types[i]);
        EXPECT_EQ(imageOf(combo->itemIcon(i)), imageOf(images[i]));
    }
}

} // namespace
