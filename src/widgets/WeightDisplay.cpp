/*
 * A widget of three labels: the weight in seven-segment digits, a red side text shown only for
 * master users, and a grey receive counter below them. The digit font is registered once per
 * process from bundled resources. The weight label ignores its preferred width. Its font size is
 * refitted whenever the label is resized or shown and whenever the text changes.
 */
#include "widgets/WeightDisplay.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>

namespace widgets {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kMediumGrey(160, 160, 164);

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFont digitalFont(int pixelSize, bool bold)
{
    QFont font(WeightDisplay::kFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

void WeightDisplay::registerDigitalFont()
{
    // The static local makes the registration run once, however many displays are built.
    static const bool registered = [] {
        // Built into the program (src/widgets/fonts), so every machine shows the same face.
        QString family;
        for (const char *file : {":/fonts/DSEG7Classic-Regular.ttf", ":/fonts/DSEG7Classic-Bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            // The family name is taken from the first file that loads.
            if (id >= 0 && family.isEmpty())
                family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        // From here on, a font that asks for kFontFamily is given the registered family.
        QFont::insertSubstitution(kFontFamily, family);
        return true;
    }();
    Q_UNUSED(registered);
}

WeightDisplay::WeightDisplay(QWidget *parent)
    : QWidget(parent)
    , m_weightLabel(new QLabel(QStringLiteral("0.0"), this))
    , m_ignoreLabel(new QLabel(QStringLiteral("*"), this))
    , m_reciveCountLabel(new QLabel(QStringLiteral("?"), this))
{
    registerDigitalFont();
    m_weightLabel->setObjectName(QStringLiteral("WeightLabel"));
    m_ignoreLabel->setObjectName(QStringLiteral("IgnoreLabel"));
    m_reciveCountLabel->setObjectName(QStringLiteral("ReciveCountLabel"));

    m_weightLabel->setFont(digitalFont(kWeightPixels, true));
    m_ignoreLabel->setFont(digitalFont(64, true));
    m_reciveCountLabel->setFont(digitalFont(20, false));
    setTextColour(m_weightLabel, kNavy);
    setTextColour(m_ignoreLabel, kRed);
    setTextColour(m_reciveCountLabel, kMediumGrey);
    m_weightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The layout decides the label's width; the digits then fit themselves into it.
    m_weightLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The filter lets the display refit the digits when the layout changes the label's size.
    m_weightLabel->installEventFilter(this);
    m_reciveCountLabel->setAlignment(Qt::AlignCenter);
    // The side text stays hidden until setMasterUser(true).
    m_ignoreLabel->hide();

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_weightLabel, 0, 0);
    layout->addWidget(m_ignoreLabel, 0, 1);
    layout->addWidget(m_reciveCountLabel, 1, 0, 1, 2);
    // The weight column takes all spare width, and the side text keeps its own.
    layout->setColumnStretch(0, 1);
}

QString WeightDisplay::weightText() const
{
    return m_weightLabel->text();
}

void WeightDisplay::setWeightText(const QString &text)
{
    m_weightLabel->setText(text);
    fitWeight();
}

bool WeightDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_weightLabel && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitWeight();
    // Events are passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void WeightDisplay::fitWeight()
{
    // A label not laid out yet has no width of its own to fit.
    if (!m_weightLabel->isVisible())
        return;
    QFont font = m_weightLabel->font();
    QFont full = font;
    full.setPixelSize(kWeightPixels);
    // The text is measured at full size each time, so a wider label can grow the digits back as
    // well as shrink them.
    const int room = m_weightLabel->contentsRect().width();
    const int wide = QFontMetrics(full).horizontalAdvance(m_weightLabel->text());
    int pixels = kWeightPixels;
    if (room > 0 && wide > room)
        pixels = qMax(kSmallestWeightPixels, kWeightPixels * room / wide);
    // The font is set only when the size changes, so a fit that changes nothing leaves the label
    // untouched.
    if (font.pixelSize() != pixels) {
        font.setPixelSize(pixels);
        m_weightLabel->setFont(font);
    }
}

void WeightDisplay::setIgnoreText(const QString &text)
{
    m_ignoreLabel->setText(text);
}

void WeightDisplay::setReciveCount(int count)
{
    m_reciveCountLabel->setText(QString::number(count));
}

void WeightDisplay::setMasterUser(bool master)
{
    m_ignoreLabel->setVisible(master);
}

void WeightDisplay::setPortFailed(bool failed)
{
    // The colour is set on every call, so the digits turn back to navy when the port opens.
    setTextColour(m_weightLabel, failed ? kRed : kNavy);
}

} // namespace widgets
