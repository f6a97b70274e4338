#include "WebDrawingChoice.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <string>

namespace halcyra {
namespace {

Q_LOGGING_CATEGORY(lcDrawing, "halcyra.drawing", QtInfoMsg)

// The renderer's name, or nothing when no OpenGL context can be made current. The context the
// toolkit shares between its windows is asked when there is one: it exists already.
std::string openGlRenderer() {
    QOpenGLContext ownContext;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (context == nullptr) {
        if (!ownContext.create())
            return {};
        context = &ownContext;
    }
    QOffscreenSurface surface;
    surface.setFormat(context->format());
    surface.create();
    if (!context->makeCurrent(&surface))
        return {};
    const auto* name =
        reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    std::string renderer = name != nullptr ? name : "";
    context->doneCurrent();
    return renderer;
}

} // namespace

WebDrawing chooseWebDrawingForThisProcess() {
    const std::string renderer = openGlRenderer();
    const WebDrawing choice = chooseWebDrawing(SystemEnvironment(), renderer);
    if (choice == WebDrawing::OnTheProcessor) {
        // The web engine follows the scene: it turns its own use of the graphics card off too.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcDrawing).noquote()
            << "pages drawn on the processor:"
            << (renderer.empty() ? QStringLiteral("no OpenGL here")
                                 : QStringLiteral("OpenGL here is an emulation (%1)")
                                       .arg(QString::fromStdString(renderer)));
    }
    return choice;
}

} // namespace halcyra
