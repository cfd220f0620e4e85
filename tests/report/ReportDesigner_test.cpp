#include "SampleTemplates.h"

#include "report/DataTree.h"
#include "report/DesignCanvas.h"
#include "report/MemoryDataSource.h"
#include "report/PropertyPanel.h"
#include "report/ReportDesigner.h"
#include "report/ReportError.h"
#include "report/ScriptFunctionCatalog.h"
#include "report/TemplateStorage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Band 3 of the list template is the master data band; object 0 is "Plate" at (0, 0), 60 x 5 mm.
constexpr int kData = 3;

class DesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designer.setTemplate(test::listTemplate());
        designer.show();
        canvas = designer.canvas();
        ppm = canvas->pixelsPerMm();
    }

    const ReportObject &object(int band, int index) const
    {
        return designer.currentTemplate().bands.at(band).objects.at(index);
    }

    QPoint centreOf(int band, int index) const { return canvas->objectRect(band, index).center().toPoint(); }

    void drag(const QPoint &from, const QPointF &byMm)
    {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        const QPoint to = from + QPointF(byMm.x() * ppm, byMm.y() * ppm).toPoint();
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    }

    void drop(const QPoint &at, const QString &text)
    {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &dropEvent);
    }

    ReportDesigner designer;
    DesignCanvas *canvas = nullptr;
    double ppm = 0;
};

} // namespace

TEST(ReportDesignerDefaults, NewTemplateIsA4WithTenMillimetreMargins)
{
    const ReportTemplate tmpl = ReportDesigner::newTemplate();
    EXPECT_EQ(tmpl.page.pageSizeMm(), QSizeF(210, 297));
    for (const double margin :
         {tmpl.page.leftMarginMm, tmpl.page.topMarginMm, tmpl.page.rightMarginMm, tmpl.page.bottomMarginMm})
        EXPECT_DOUBLE_EQ(margin, 10);
    ASSERT_NE(tmpl.firstBand(Band::Kind::MasterData), nullptr);
}

TEST_F(DesignerTest, MouseMovesAndResizesWithUndoAndRedo)
{
    drag(centreOf(kData, 0), {10, 0});
    EXPECT_EQ(canvas->selectedObject(), 0);
    EXPECT_DOUBLE_EQ(object(kData, 0).xMm, 10);
    const QPointF handle = canvas->objectRect(kData, 0).bottomRight();
    drag(handle.toPoint(), {-20, 3});
    EXPECT_DOUBLE_EQ(object(kData, 0).widthMm, 40);
    EXPECT_DOUBLE_EQ(object(kData, 0).heightMm, 8);
    EXPECT_EQ(designer.undoStack()->count(), 2);
    designer.undoStack()->undo();
    EXPECT_DOUBLE_EQ(object(kData, 0).widthMm, 60);
    designer.undoStack()->undo();
    EXPECT_EQ(designer.currentTemplate(), test::listTemplate());
    designer.undoStack()->redo();
    EXPECT_DOUBLE_EQ(object(kData, 0).xMm, 10);
    EXPECT_DOUBLE_EQ(object(kData, 0).widthMm, 60);
}

TEST_F(DesignerTest, KeyboardMovesResizesAndDeletes)
{
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 1));
    ASSERT_EQ(canvas->selectedObject(), 1);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int times;
        double x, y, w, h;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 3, 103, 0, 40, 5},   {Qt::Key_Down, Qt::NoModifier, 1, 103, 1, 40, 5},
        {Qt::Key_Up, Qt::NoModifier, 4, 103, 0, 40, 5},      {Qt::Key_Right, Qt::ShiftModifier, 2, 103, 0, 42, 5},
        {Qt::Key_Down, Qt::ShiftModifier, 1, 103, 0, 42, 6},
    };
    for (const auto &step : steps) {
        for (int i = 0; i < step.times; ++i)
            QTest::keyClick(canvas, step.key, step.modifiers);
        const ReportObject &net = object(kData, 1);
        EXPECT_DOUBLE_EQ(net.xMm, step.x);
        EXPECT_DOUBLE_EQ(net.yMm, step.y);
        EXPECT_DOUBLE_EQ(net.widthMm, step.w);
        EXPECT_DOUBLE_EQ(net.heightMm, step.h);
    }
    // Repeated presses of one key are one undo step.
    designer.undoStack()->undo();
    designer.undoStack()->undo();
    EXPECT_DOUBLE_EQ(object(kData, 1).widthMm, 40);
    EXPECT_DOUBLE_EQ(object(kData, 1).yMm, 0);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(designer.currentTemplate().bands.at(kData).objects.size(), 1);
    designer.undoStack()->undo();
    EXPECT_EQ(object(kData, 1).name, QStringLiteral("Net"));
}

TEST_F(DesignerTest, PropertyPanelEditsTheSelectedObject)
{
    canvas->select(kData, 0);
    auto *text = designer.properties()->findChild<QLineEdit *>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("[XSorgu.PLATE]"));
    text->clear();
    QTest::keyClicks(text, QStringLiteral("Plate: [XSorgu.PLATE]"));
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("Plate: [XSorgu.PLATE]"));
    designer.undoStack()->undo();
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("[XSorgu.PLATE]"));
    canvas->select(2, -1);
    auto *condition = designer.properties()->findChild<QLineEdit *>(QStringLiteral("condition"));
    ASSERT_NE(condition, nullptr);
    QTest::keyClicks(condition, QStringLiteral(".substring(0, 1)"));
    EXPECT_EQ(designer.currentTemplate().bands.at(2).condition, QStringLiteral("XSorgu.GRP.substring(0, 1)"));
}

TEST_F(DesignerTest, DroppedFieldsBecomeOrJoinTexts)
{
    drop(centreOf(kData, 0), QStringLiteral("[XSorgu.NET]"));
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("[XSorgu.PLATE][XSorgu.NET]"));
    const QRectF band = canvas->bandRect(kData);
    drop(QPoint(static_cast<int>(band.left() + 80 * ppm), static_cast<int>(band.top() + 1 * ppm)),
         QStringLiteral("[GFL()]"));
    ASSERT_EQ(designer.currentTemplate().bands.at(kData).objects.size(), 3);
    const ReportObject &added = object(kData, 2);
    EXPECT_EQ(added.text, QStringLiteral("[GFL()]"));
    EXPECT_NEAR(added.xMm, 70, 1);
    EXPECT_EQ(added.name, QStringLiteral("Memo1"));
    EXPECT_EQ(designer.undoStack()->count(), 2);
}

TEST_F(DesignerTest, DataTreeOffersFieldsAndScriptFunctions)
{
    const ScriptFunctionRegistry functions = ScriptFunctionCatalog::directPrint();
    designer.setFieldNames({QStringLiteral("PLATE"), QStringLiteral("NET")});
    designer.setScriptFunctions(&functions);
    DataTree *tree = designer.dataTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("XSorgu"));
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->data(0, DataTree::kInsertRole).toString(),
              QStringLiteral("[XSorgu.NET]"));
    QTreeWidgetItem *category = tree->topLevelItem(1);
    EXPECT_EQ(category->text(0), QStringLiteral("XSorgu Erisim"));
    ASSERT_EQ(category->childCount(), 14);
    EXPECT_EQ(category->child(6)->text(0), QStringLiteral("Function GFL(FldName:String):String"));
    EXPECT_EQ(category->child(6)->text(1), QStringLiteral(" XSorgu ' Sahanın Etiketini Verir."));
    EXPECT_EQ(category->child(13)->data(0, DataTree::kInsertRole).toString(), QStringLiteral("[GetActivUser()]"));
}

TEST_F(DesignerTest, AddedBandsTakeTheirPlace)
{
    designer.setTemplate(ReportDesigner::newTemplate());
    designer.addBand(Band::Kind::GroupHeader);
    designer.addBand(Band::Kind::GroupFooter);
    designer.addBand(Band::Kind::PageHeader);
    QStringList names;
    for (const Band &band : designer.currentTemplate().bands)
        names << band.name;
    EXPECT_EQ(
        names,
        (QStringList{"ReportTitle1", "PageHeader1", "GroupHeader1", "MasterData1", "GroupFooter1", "PageFooter1"}));
    EXPECT_EQ(designer.currentTemplate().bands.at(4).group, QStringLiteral("GroupHeader1"));
    // A new object goes into the selected band.
    canvas->select(2, -1);
    designer.addObject(ReportObject::Kind::Barcode);
    EXPECT_EQ(canvas->selectedBand(), 2);
    EXPECT_EQ(canvas->selectedObject(), 0);
    EXPECT_EQ(object(2, 0).kind, ReportObject::Kind::Barcode);
}

TEST_F(DesignerTest, SaveHandsTheStoredFormToTheCaller)
{
    QByteArray stored;
    designer.setSaveHandler([&stored](const QByteArray &bytes, const ReportTemplate &) { stored = bytes; });
    canvas->select(kData, 0);
    QTest::keyClick(canvas, Qt::Key_Right);
    designer.save();
    ASSERT_TRUE(stored.startsWith("\x1f\x8b"));
    EXPECT_EQ(TemplateStorage::load(stored), designer.currentTemplate());
    designer.setSaveHandler(
        [](const QByteArray &, const ReportTemplate &) { throw ReportError(QStringLiteral("refused")); });
    EXPECT_THROW(designer.save(), ReportError);
}

TEST_F(DesignerTest, SaveAsAndOpenUseFr4Files)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.fr4"));
    canvas->select(kData, 1);
    QTest::keyClick(canvas, Qt::Key_Left);
    const ReportTemplate changed = designer.currentTemplate();
    designer.saveAs(path);
    designer.setTemplate(ReportDesigner::newTemplate());
    designer.open(path);
    EXPECT_EQ(designer.currentTemplate(), changed);
    EXPECT_EQ(designer.undoStack()->count(), 0);
    EXPECT_THROW(designer.open(dir.filePath(QStringLiteral("missing.fr4"))), ReportError);
}

TEST_F(DesignerTest, PreviewRunsTheEditedTemplate)
{
    EXPECT_THROW(designer.preparePreview(), ReportError);
    designer.setDataProvider([] {
        return std::make_unique<MemoryDataSource>(QStringList{"GRP", "PLATE", "NET"},
                                                  QList<QVariantList>{{"A", "34 X 1", 10}, {"A", "34 X 2", 20}});
    });
    canvas->select(kData, 0);
    auto *text = designer.properties()->findChild<QLineEdit *>(QStringLiteral("text"));
    text->setText(QStringLiteral("Plate [XSorgu.PLATE]"));
    emit text->textEdited(text->text());
    const PreparedReport report = designer.preparePreview();
    QStringList texts;
    for (const PreparedItem &item : report.pages.at(0).items)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Plate 34 X 2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Grand total 30")));
}
