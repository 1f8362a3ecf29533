/*
 * Answers picture names that are drive paths by reading the file itself and leaves other resources
 * to Qt. Centring down works through the top margin of the document's root frame, worked out again
 * when the layout, the source or the viewport changes size or content. Setting that margin changes
 * the layout in turn, so centreDown must settle by itself.
 */
#include "Nvx/Dll/views/NvxHtmlBrowser.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <string>

namespace {

// A picture larger than this is no picture of a view.
constexpr std::size_t kLargestPicture = std::size_t{64} << 20;

// "C:\Pic\a.png" as Qt read it: the scheme "c" and the path "\Pic\a.png".
bool isDrivePath(const QUrl& name) { return name.scheme().size() == 1 && name.scheme().at(0).isLetter(); }

}  // namespace

NvxHtmlBrowser::NvxHtmlBrowser(QWidget* parent) : QTextBrowser(parent) {
  connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          [this] { centreDown(); });
  connect(this, &QTextBrowser::sourceChanged, this, [this] {
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { centreDown(); }, Qt::UniqueConnection);
    centreDown();
  });
}

void NvxHtmlBrowser::SetCentredDown(bool centred) {
  centredDown_ = centred;
  centreDown();
}

// The scheme is put back in front as the drive letter, in upper case because QUrl lowers it. A
// file that can't be read or is over the limit gives an empty QVariant, with no second try by Qt.
QVariant NvxHtmlBrowser::loadResource(int type, const QUrl& name) {
  if (type != QTextDocument::ImageResource || !isDrivePath(name)) return QTextBrowser::loadResource(type, name);
  const QString drivePath = name.scheme().toUpper() + ':' + name.path(QUrl::FullyDecoded);
  const std::filesystem::path file = platform::fs::pathOfText(drivePath.toStdString());
  std::string bytes;
  if (file.empty() || !platform::fs::readFile(file.native(), bytes, kLargestPicture)) return {};
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void NvxHtmlBrowser::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  centreDown();
}

void NvxHtmlBrowser::centreDown() {
  QTextFrame* root = document()->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  const qreal margin = format.topMargin();
  qreal wanted = 0;
  if (centredDown_) {
    // The document's height includes the margin set earlier, so that is taken off first. With a
    // viewport of 400, a document of 250 and a margin of 50, the content is 200 and the new margin
    // 100.
    const qreal content = document()->size().height() - margin;
    wanted = std::max<qreal>(0, (viewport()->height() - content) / 2);
  }
  // Ends the loop through documentSizeChanged: the call that follows a new margin finds less than
  // a pixel to change.
  if (qAbs(wanted - margin) < 1) return;
  format.setTopMargin(wanted);
  root->setFrameFormat(format);
}
