/*
 * Tests the report designer by sending synthetic mouse, key, wheel and drop events to its canvas
 * and checking the template it holds afterwards. The fixture loads the list template, shows the
 * window so geometry is real, and offers helpers that turn millimetres on paper into canvas
 * pixels. Most tests also walk the undo stack to check that each gesture is one command and that
 * undoing returns the exact template. Others cover the property panel, data tree, band insertion,
 * saving and opening, preview, zoom, alignment and snapping.
 */
#include "SampleTemplates.h"

#include "report/DataTree.h"
#include "report/DesignCanvas.h"
#include "report/MemoryDataSource.h"
#include "report/PropertyPanel.h"
#include "report/ReportDesigner.h"
#include "report/ReportError.h"
#include "report/ScriptFunctionCatalog.h"
#include "report/TemplateStorage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Band 3 of the list template is the master data band; object 0 is "Plate" at (0, 0), 60 x 5 mm.
constexpr int kData = 3;

// A fresh designer per test, so zoom starts at 100 % and the undo stack starts empty.
class DesignerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designer.setTemplate(test::listTemplate());
        // Shown so the canvas has a size and its geometry queries answer in real pixels.
        designer.show();
        canvas = designer.canvas();
        // Cached at the starting zoom; drag reads pixelsPerMm again, so it still works after
        // zooming.
        ppm = canvas->pixelsPerMm();
    }

    // Reads the designer's current template, so it reflects every edit and undo.
    const ReportObject &object(int band, int index) const
    {
        return designer.currentTemplate().bands.at(band).objects.at(index);
    }

    QPoint centreOf(int band, int index) const { return canvas->objectRect(band, index).center().toPoint(); }

    // Press, a midway move and release, so the canvas sees a real drag rather than a click. The
    // offset is in millimetres: 10 mm at 4 pixels per millimetre is 40 pixels.
    void drag(const QPoint &from, const QPointF &byMm)
    {
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        // At the canvas's zoom, so that a drag covers the same paper at any zoom.
        const double scale = canvas->pixelsPerMm();
        const QPoint to = from + QPointF(byMm.x() * scale, byMm.y() * scale).toPoint();
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    }

    void drop(const QPoint &at, const QString &text)
    {
        QMimeData mime;
        mime.setText(text);
        // Drag-enter comes first, as in a real drag, so the canvas can accept the data before the
        // drop.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &dropEvent);
    }

    // Band x is counted from the paper's edge, so the left margin is added; this uses the cached
    // scale and fits only the starting zoom.
    QPoint atMm(int band, double xMm, double yMm) const
    {
        const QRectF area = canvas->bandRect(band);
        return QPointF(area.left() + (designer.currentTemplate().page.leftMarginMm + xMm) * ppm, area.top() + yMm * ppm)
            .toPoint();
    }

    // A vertical angle delta of 120 is one wheel notch; the position is an arbitrary point inside
    // the canvas.
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        const QPointF at(50, 50);
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
    }

    // The first action with exactly this text is triggered; if none exists, the test fails without
    // stopping.
    void trigger(const QString &text)
    {
        for (QAction *action : designer.findChildren<QAction *>()) {
            if (action->text() == text) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no action " << text.toStdString();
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
    // Dragging from the centre moves the object and selects it; Plate starts at x 0, so a 10 mm
    // drag lands at 10.
    drag(centreOf(kData, 0), {10, 0});
    EXPECT_EQ(canvas->selectedObject(), 0);
    EXPECT_DOUBLE_EQ(object(kData, 0).xMm, 10);
    // The bottom-right corner acts as a resize handle: 60 - 20 = 40 mm wide and 5 + 3 = 8 mm high.
    const QPointF handle = canvas->objectRect(kData, 0).bottomRight();
    drag(handle.toPoint(), {-20, 3});
    EXPECT_DOUBLE_EQ(object(kData, 0).widthMm, 40);
    EXPECT_DOUBLE_EQ(object(kData, 0).heightMm, 8);
    // One move and one resize make two commands. Undoing both gives back the exact template, and
    // redo reapplies the move alone.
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
    // Net starts at x 100, y 0, 40 x 5 mm.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 1));
    ASSERT_EQ(canvas->selectedObject(), 1);
    // Arrows move the object by 1 mm and Shift+arrow resizes it by 1 mm. Four Ups from y 1 stop at
    // 0 rather than going negative.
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
    // The two undos revert Shift+Down and Shift+Right, each one step, leaving width 40 and the y
    // of 0 set by the Up presses.
    EXPECT_DOUBLE_EQ(object(kData, 1).widthMm, 40);
    EXPECT_DOUBLE_EQ(object(kData, 1).yMm, 0);
    // Delete removes only the selected object; undo puts Net back at its old index.
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(designer.currentTemplate().bands.at(kData).objects.size(), 1);
    designer.undoStack()->undo();
    EXPECT_EQ(object(kData, 1).name, QStringLiteral("Net"));
}

TEST_F(DesignerTest, PropertyPanelEditsTheSelectedObject)
{
    // Selecting on the canvas fills the panel, whose editors are found by object name.
    canvas->select(kData, 0);
    auto *text = designer.properties()->findChild<QLineEdit *>(QStringLiteral("text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("[XSorgu.PLATE]"));
    text->clear();
    QTest::keyClicks(text, QStringLiteral("Plate: [XSorgu.PLATE]"));
    // The template follows each keystroke, yet one undo brings back the text from before the
    // typing.
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("Plate: [XSorgu.PLATE]"));
    designer.undoStack()->undo();
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("[XSorgu.PLATE]"));
    // Object index -1 selects the band itself, whose panel offers its condition; the keys are
    // appended to the existing condition.
    canvas->select(2, -1);
    auto *condition = designer.properties()->findChild<QLineEdit *>(QStringLiteral("condition"));
    ASSERT_NE(condition, nullptr);
    QTest::keyClicks(condition, QStringLiteral(".substring(0, 1)"));
    EXPECT_EQ(designer.currentTemplate().bands.at(2).condition, QStringLiteral("XSorgu.GRP.substring(0, 1)"));
}

TEST_F(DesignerTest, DroppedFieldsBecomeOrJoinTexts)
{
    // A field dropped onto an object is appended to that object's text.
    drop(centreOf(kData, 0), QStringLiteral("[XSorgu.NET]"));
    EXPECT_EQ(object(kData, 0).text, QStringLiteral("[XSorgu.PLATE][XSorgu.NET]"));
    const QRectF band = canvas->bandRect(kData);
    // Dropped on empty paper 80 mm from the band's left edge, which is 70 mm after the 10 mm
    // margin, the field becomes a new text object with a generated name.
    drop(QPoint(static_cast<int>(band.left() + 80 * ppm), static_cast<int>(band.top() + 1 * ppm)),
         QStringLiteral("[GFL()]"));
    ASSERT_EQ(designer.currentTemplate().bands.at(kData).objects.size(), 3);
    const ReportObject &added = object(kData, 2);
    EXPECT_EQ(added.text, QStringLiteral("[GFL()]"));
    EXPECT_NEAR(added.xMm, 70, 1);
    EXPECT_EQ(added.name, QStringLiteral("Memo1"));
    // Each drop is one undo step.
    EXPECT_EQ(designer.undoStack()->count(), 2);
}

TEST_F(DesignerTest, DataTreeOffersFieldsAndScriptFunctions)
{
    // The field category lists the given names and inserts them in bracket form. The function
    // category is built from the registry, with each item's text and second column taken from it.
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
    // Bands are added out of order but end up ordered by kind, and the footer is linked to its
    // header by the header's name.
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
    // The new object goes into band 2 at index 0 and becomes the selection.
    designer.addObject(ReportObject::Kind::Barcode);
    EXPECT_EQ(canvas->selectedBand(), 2);
    EXPECT_EQ(canvas->selectedObject(), 0);
    EXPECT_EQ(object(2, 0).kind, ReportObject::Kind::Barcode);
}

TEST_F(DesignerTest, SaveHandsTheStoredFormToTheCaller)
{
    QByteArray stored;
    // The handler receives the stored bytes and the template; here only the bytes are kept.
    designer.setSaveHandler([&stored](const QByteArray &bytes, const ReportTemplate &) { stored = bytes; });
    canvas->select(kData, 0);
    QTest::keyClick(canvas, Qt::Key_Right);
    // Saved after one arrow-key move, so the stored form must carry the edited template: it starts
    // with the two bytes checked below and loads back equal.
    designer.save();
    ASSERT_TRUE(stored.startsWith("\x1f\x8b"));
    EXPECT_EQ(TemplateStorage::load(stored), designer.currentTemplate());
    designer.setSaveHandler(
        [](const QByteArray &, const ReportTemplate &) { throw ReportError(QStringLiteral("refused")); });
    // An exception thrown by the handler comes out of save().
    EXPECT_THROW(designer.save(), ReportError);
}

TEST_F(DesignerTest, SaveAsAndOpenUseFr4Files)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.fr4"));
    canvas->select(kData, 1);
    QTest::keyClick(canvas, Qt::Key_Left);
    const ReportTemplate changed = designer.currentTemplate();
    // Opening reads back the saved template and starts a fresh undo history; a missing file is an
    // error.
    designer.saveAs(path);
    designer.setTemplate(ReportDesigner::newTemplate());
    designer.open(path);
    EXPECT_EQ(designer.currentTemplate(), changed);
    EXPECT_EQ(designer.undoStack()->count(), 0);
    EXPECT_THROW(designer.open(dir.filePath(QStringLiteral("missing.fr4"))), ReportError);
}

TEST_F(DesignerTest, PreviewRunsTheEditedTemplate)
{
    // No data provider is set yet, so there is nothing to prepare from.
    EXPECT_THROW(designer.preparePreview(), ReportError);
    // The provider returns a new source on each call: two rows in group A with NET 10 and 20.
    designer.setDataProvider([] {
        return std::make_unique<MemoryDataSource>(QStringList{"GRP", "PLATE", "NET"},
                                                  QList<QVariantList>{{"A", "34 X 1", 10}, {"A", "34 X 2", 20}});
    });
    canvas->select(kData, 0);
    auto *text = designer.properties()->findChild<QLineEdit *>(QStringLiteral("text"));
    text->setText(QStringLiteral("Plate [XSorgu.PLATE]"));
    // setText does not emit textEdited, which the panel needs in order to change the object, so
    // the signal is emitted by hand.
    emit text->textEdited(text->text());
    const PreparedReport report = designer.preparePreview();
    QStringList texts;
    for (const PreparedItem &item : report.pages.at(0).items)
        texts << item.text;
    // The last row's plate with the new prefix, and the total 10 + 20 = 30, show that the edited
    // template ran over the provider's rows.
    EXPECT_TRUE(texts.contains(QStringLiteral("Plate 34 X 2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Grand total 30")));
}

TEST_F(DesignerTest, BandsAreResizedByDraggingTheirLowerEdge)
{
    // The band's lower edge is a resize handle; hovering over it shows the vertical resize cursor.
    const double nextTop = canvas->bandRect(kData + 1).top();
    const QPoint edge(static_cast<int>(canvas->bandRect(kData).center().x()), qRound(canvas->bandRect(kData).bottom()));
    QTest::mouseMove(canvas, edge);
    EXPECT_EQ(canvas->cursor().shape(), Qt::SizeVerCursor);
    drag(edge, {0, 4});
    // Dragging the edge 4 mm down takes the band from 6 to 10 mm and pushes the next band down by
    // the same 4 mm.
    EXPECT_DOUBLE_EQ(designer.currentTemplate().bands.at(kData).heightMm, 10);
    EXPECT_EQ(canvas->selectedBand(), kData);
    EXPECT_NEAR(canvas->bandRect(kData + 1).top(), nextTop + 4 * ppm, 1);
    // A band keeps at least a millimetre.
    drag(QPoint(edge.x(), qRound(canvas->bandRect(kData).bottom())), {0, -30});
    // A 30 mm upward drag would make the height negative, so it stops at kSnapMm.
    EXPECT_DOUBLE_EQ(designer.currentTemplate().bands.at(kData).heightMm, DesignCanvas::kSnapMm);
    designer.undoStack()->undo();
    designer.undoStack()->undo();
    EXPECT_EQ(designer.currentTemplate(), test::listTemplate());
}

TEST_F(DesignerTest, SeveralObjectsSelectedByShiftClickOrRubberBandMoveAndDeleteTogether)
{
    using Refs = QList<DesignCanvas::ObjectRef>;
    // Shift-click adds an object to the selection or removes one already in it; selectedObject is
    // the one clicked last.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 0));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, centreOf(kData, 1));
    EXPECT_EQ(canvas->selection(), (Refs{{kData, 0}, {kData, 1}}));
    EXPECT_EQ(canvas->selectedObject(), 1);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, centreOf(kData, 0));
    EXPECT_EQ(canvas->selection(), (Refs{{kData, 1}}));

    // A rubber band from empty paper catches what it touches, in this band only.
    drag(atMm(kData, 170, 0.5), {-165, 1.5});
    // The band runs from 170 mm to 5 mm across and from 0.5 to 2 mm down, so it touches Plate (0
    // to 60 mm) and Net (100 to 140 mm).
    EXPECT_EQ(canvas->selection(), (Refs{{kData, 0}, {kData, 1}}));
    // Dragging one selected object moves them all, but each stops at the left edge on its own: Net
    // goes from 100 to 95 while Plate stays at 0.
    drag(centreOf(kData, 1), {-5, 0});
    EXPECT_DOUBLE_EQ(object(kData, 0).xMm, 0);
    EXPECT_DOUBLE_EQ(object(kData, 1).xMm, 95);
    drag(centreOf(kData, 1), {10, 0});
    EXPECT_DOUBLE_EQ(object(kData, 0).xMm, 10);
    EXPECT_DOUBLE_EQ(object(kData, 1).xMm, 105);
    // Arrow keys and Delete also act on the whole selection, and undo restores both objects where
    // they were.
    QTest::keyClick(canvas, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(object(kData, 0).yMm, 1);
    EXPECT_DOUBLE_EQ(object(kData, 1).yMm, 1);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(designer.currentTemplate().bands.at(kData).objects.isEmpty());
    designer.undoStack()->undo();
    EXPECT_EQ(object(kData, 1).name, QStringLiteral("Net"));
    EXPECT_DOUBLE_EQ(object(kData, 1).yMm, 1);
    // A click on empty paper selects the band alone.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, atMm(kData, 170, 0.5));
    EXPECT_TRUE(canvas->selection().isEmpty());
    EXPECT_EQ(canvas->selectedBand(), kData);
}

TEST_F(DesignerTest, CopiedObjectsArePastedOffsetSelectedAndRenamed)
{
    using Refs = QList<DesignCanvas::ObjectRef>;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 0));
    // The pasted copy gets a numeric suffix, is offset by kPasteOffsetMm in both directions and
    // becomes the selection.
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(designer.currentTemplate().bands.at(kData).objects.size(), 3);
    const ReportObject &pasted = object(kData, 2);
    EXPECT_EQ(pasted.name, QStringLiteral("Plate1"));
    EXPECT_EQ(pasted.text, QStringLiteral("[XSorgu.PLATE]"));
    EXPECT_DOUBLE_EQ(pasted.xMm, DesignCanvas::kPasteOffsetMm);
    EXPECT_DOUBLE_EQ(pasted.yMm, DesignCanvas::kPasteOffsetMm);
    EXPECT_EQ(canvas->selection(), (Refs{{kData, 2}}));

    // Two objects into the title band, chosen by clicking its strip.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 0));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, centreOf(kData, 1));
    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
    // Clicking the strip just above band 0's top selects that band as the paste target.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier,
                      QPoint(100, qRound(canvas->bandRect(0).top() - DesignCanvas::kStripPx / 2.0)));
    ASSERT_EQ(canvas->selectedBand(), 0);
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(designer.currentTemplate().bands.at(0).objects.size(), 3);
    // Suffixes keep counting per base name, so the second Plate copy is Plate2. Net's 105 is its x
    // of 100 plus the paste offset.
    EXPECT_EQ(object(0, 1).name, QStringLiteral("Plate2"));
    EXPECT_EQ(object(0, 2).name, QStringLiteral("Net1"));
    EXPECT_DOUBLE_EQ(object(0, 2).xMm, 105);
    EXPECT_EQ(canvas->selection(), (Refs{{0, 1}, {0, 2}}));
    // Both objects came from one paste, so one undo removes both.
    designer.undoStack()->undo();
    EXPECT_EQ(designer.currentTemplate().bands.at(0).objects.size(), 1);
}

TEST_F(DesignerTest, ZoomFollowsCtrlWheelAndTheZoomBox)
{
    auto *zoomBox = designer.findChild<QComboBox *>(QStringLiteral("zoomBox"));
    ASSERT_NE(zoomBox, nullptr);
    const double width = canvas->objectRect(kData, 0).width();
    // Without Ctrl the wheel does not zoom.
    wheel(120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1);
    wheel(120, Qt::ControlModifier);
    // One Ctrl notch gives 125 %, which scales object rects and shows in the zoom box. Two notches
    // down then pass 100 % on the way to 80 %.
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.25);
    EXPECT_NEAR(canvas->objectRect(kData, 0).width(), width * 1.25, 0.01);
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("125 %"));
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 0.8);
    // setCurrentIndex does not emit activated, so it is emitted to act as the user's pick.
    zoomBox->setCurrentIndex(zoomBox->findData(2.0));
    emit zoomBox->activated(zoomBox->currentIndex());
    EXPECT_DOUBLE_EQ(canvas->zoom(), 2);
    EXPECT_NEAR(canvas->objectRect(kData, 0).width(), width * 2, 0.01);
    // Dragging at this zoom still moves by millimetres of paper.
    drag(centreOf(kData, 1), {5, 0});
    EXPECT_DOUBLE_EQ(object(kData, 1).xMm, 105);
    // Twenty notches up must stop at kMaxZoom.
    for (int i = 0; i < 20; ++i)
        wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(canvas->zoom(), DesignCanvas::kMaxZoom);
}

TEST_F(DesignerTest, AlignmentLinesUpTheSelectedObjectsAndSnappingCanBeSwitchedOff)
{
    // Net is moved 1 mm down and widened to 41 mm, then Plate is added to the selection.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 1));
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, centreOf(kData, 0));
    // Each alignment uses the outermost edge among the selected objects. Align Right puts Plate's
    // right edge at Net's 100 + 41 = 141, so Plate's x becomes 81, and Align Left then moves Net
    // to that 81. Top and bottom both give 0, because after Align Top both objects are 5 mm high
    // at y 0.
    const struct
    {
        const char *action;
        double x0, y0, x1, y1;
    } steps[] = {
        {"Align Top", 0, 0, 100, 0},
        {"Align Bottom", 0, 0, 100, 0},
        {"Align Right", 81, 0, 100, 0},
        {"Align Left", 81, 0, 81, 0},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.action);
        trigger(QString::fromLatin1(step.action));
        EXPECT_DOUBLE_EQ(object(kData, 0).xMm, step.x0);
        EXPECT_DOUBLE_EQ(object(kData, 0).yMm, step.y0);
        EXPECT_DOUBLE_EQ(object(kData, 1).xMm, step.x1);
        EXPECT_DOUBLE_EQ(object(kData, 1).yMm, step.y1);
    }
    // This undoes Align Left only.
    designer.undoStack()->undo();
    EXPECT_DOUBLE_EQ(object(kData, 1).xMm, 100);

    // 37 pixels are no whole number of millimetres: snapped to one, or kept to a tenth.
    const double moved = 37 / ppm;
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centreOf(kData, 0));
    const struct
    {
        bool snap;
        double expected;
    } snaps[] = {{true, 81 + std::round(moved)}, {false, 81 + std::round(moved) + std::round(moved * 10) / 10}};
    // Snapped, the move rounds to whole millimetres. Unsnapped, the second move adds its distance
    // rounded to a tenth, starting from where the first move left Plate.
    for (const auto &c : snaps) {
        SCOPED_TRACE(c.snap);
        // The snap setting is the checkable action named snapToGrid.
        QAction *snap = designer.findChild<QAction *>(QStringLiteral("snapToGrid"));
        ASSERT_NE(snap, nullptr);
        snap->setChecked(c.snap);
        const QPoint from = centreOf(kData, 0);
        // Moves by raw pixels instead of through drag(), so the distance is not a whole number of
        // millimetres.
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(canvas, from + QPoint(37, 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(37, 0));
        EXPECT_NEAR(object(kData, 0).xMm, c.expected, 1e-9);
    }
}

TEST_F(DesignerTest, NewObjectKindsAreAddedAndEditedInThePropertyPanel)
{
    designer.setFieldNames({QStringLiteral("MATERIAL"), QStringLiteral("MONTH"), QStringLiteral("NET")});
    canvas->select(0, -1);
    // With band 0 selected, a cross table takes the first two field names as rows and columns and
    // counts by default.
    designer.addObject(ReportObject::Kind::CrossTab);
    const ReportObject &cross = object(0, 1);
    EXPECT_EQ(cross.crossRows, QStringLiteral("XSorgu.MATERIAL"));
    EXPECT_EQ(cross.crossColumns, QStringLiteral("XSorgu.MONTH"));
    EXPECT_EQ(cross.crossFunction, Aggregate::Function::Count);
    // The title band grows to show the table's first cells.
    EXPECT_DOUBLE_EQ(designer.currentTemplate().bands.at(0).heightMm, 2 * cross.crossCellHeightMm);
    auto *value = designer.properties()->findChild<QLineEdit *>(QStringLiteral("crossValue"));
    ASSERT_NE(value, nullptr);
    QTest::keyClicks(value, QStringLiteral("XSorgu.NET"));
    auto *function = designer.properties()->findChild<QComboBox *>(QStringLiteral("crossFunction"));
    ASSERT_NE(function, nullptr);
    // Index 0 of the function box is Sum; activated is emitted as a user's choice would emit it.
    emit function->activated(0);
    EXPECT_EQ(object(0, 1).crossValue, QStringLiteral("XSorgu.NET"));
    EXPECT_EQ(object(0, 1).crossFunction, Aggregate::Function::Sum);

    designer.addObject(ReportObject::Kind::RichText);
    auto *html = designer.properties()->findChild<QPlainTextEdit *>(QStringLiteral("richText"));
    ASSERT_NE(html, nullptr);
    // The rich text editor writes straight into the object's text, markup included.
    html->setPlainText(QStringLiteral("<b>[XSorgu.MATERIAL]</b>"));
    EXPECT_EQ(object(0, 2).kind, ReportObject::Kind::RichText);
    EXPECT_EQ(object(0, 2).text, QStringLiteral("<b>[XSorgu.MATERIAL]</b>"));

    // Fills of an object and of a band, with and without a second colour.
    const auto setColour = [this](const char *name, const QString &text) {
        auto *edit = designer.properties()->findChild<QLineEdit *>(QString::fromLatin1(name));
        ASSERT_NE(edit, nullptr) << name;
        edit->setText(text);
        // setText does not emit editingFinished, which the panel needs before it applies the
        // colour, so the signal is sent by hand.
        emit edit->editingFinished();
    };
    setColour("fill", QStringLiteral("#ff0000"));
    setColour("gradient", QStringLiteral("#0000ff"));
    EXPECT_EQ(object(0, 2).fillColor, QColor(Qt::red));
    EXPECT_EQ(object(0, 2).gradientColor, QColor(Qt::blue));
    // Object index -1 selects the data band itself, so fill and gradient direction now apply to
    // the band.
    canvas->select(kData, -1);
    setColour("fill", QStringLiteral("#00ff00"));
    auto *direction = designer.properties()->findChild<QComboBox *>(QStringLiteral("gradientDirection"));
    ASSERT_NE(direction, nullptr);
    emit direction->activated(1);
    EXPECT_EQ(designer.currentTemplate().bands.at(kData).fillColor, QColor(Qt::green));
    EXPECT_EQ(designer.currentTemplate().bands.at(kData).gradientDirection,
              ReportObject::GradientDirection::Horizontal);
    // Text that is not a colour leaves the fill as it was.
    setColour("fill", QStringLiteral("no colour"));
    EXPECT_EQ(designer.currentTemplate().bands.at(kData).fillColor, QColor(Qt::green));
}
