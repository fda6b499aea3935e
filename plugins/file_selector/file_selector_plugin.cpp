/*
 * Opens a Qt file dialog for each of four method names and answers the call with the chosen path
 * or paths once the dialog closes. The handler maps the method to a Selection and requires the
 * arguments to be an object or null. It then builds a window-modal dialog over the engine's view
 * and sets mode, filters, start folder, suggested name and accept label from the arguments. The
 * dialog's finished signal drives a one-shot responder, and resultOf turns the dialog's state into
 * JSON: a list for openFiles, otherwise one path or null. The reply therefore comes later, from
 * the event loop, after handleMethodCall has returned.
 */
#include "norvex/plugins/file_selector.h"

#include "support/method_call.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <boost/json/array.hpp>
#include <cstring>

namespace {

enum class Selection { openFile, openFiles, savePath, directoryPath };

std::optional<Selection> selectionFor(const char *method)
{
    if (std::strcmp(method, "openFile") == 0)
        return Selection::openFile;
    if (std::strcmp(method, "openFiles") == 0)
        return Selection::openFiles;
    if (std::strcmp(method, "getSavePath") == 0)
        return Selection::savePath;
    if (std::strcmp(method, "getDirectoryPath") == 0)
        return Selection::directoryPath;
    return std::nullopt;
}

// "Images (*.png *.jpg)" for each group; a group without extensions accepts every file.
QStringList nameFilters(const boost::json::value &arguments)
{
    QStringList filters;
    const boost::json::object *object = arguments.if_object();
    const boost::json::value *groups = object ? object->if_contains("acceptedTypeGroups") : nullptr;
    // Anything but an object holding an array under "acceptedTypeGroups" yields no filters,
    // leaving the dialog's default.
    if (!groups || !groups->is_array())
        return filters;
    for (const boost::json::value &group : groups->get_array()) {
        // A group without a text label is named "Files".
        const QString label = norvex::plugins::textArgument(group, "label").value_or(QStringLiteral("Files"));
        QStringList patterns;
        const boost::json::object *groupObject = group.if_object();
        const boost::json::value *extensions = groupObject ? groupObject->if_contains("extensions") : nullptr;
        if (extensions && extensions->is_array())
            for (const boost::json::value &extension : extensions->get_array())
                if (extension.is_string()) {
                    QString text = QString::fromUtf8(extension.get_string().data(), qsizetype(extension.get_string().size()));
                    // Leading dots are stripped, so ".png", "..png" and "png" all give "*.png". An
                    // entry of dots only, or one that is not text, adds nothing.
                    while (text.startsWith(QLatin1Char('.')))
                        text.remove(0, 1);
                    if (!text.isEmpty())
                        patterns << QStringLiteral("*.") + text;
                }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // A label "Images" with extensions ["png", ".jpg"] gives "Images (*.png *.jpg)".
        filters << QStringLiteral("%1 (%2)").arg(label, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

boost::json::value resultOf(Selection selection, const QFileDialog &dialog, bool accepted)
{
    // A cancelled dialog counts as an empty selection, so openFiles answers [] and the other modes
    // answer null.
    const QStringList files = accepted ? dialog.selectedFiles() : QStringList();
    if (selection == Selection::openFiles) {
        boost::json::array paths;
        for (const QString &file : files)
            paths.push_back(norvex::plugins::toJson(QDir::toNativeSeparators(file)));
        return paths;
    }
    if (files.isEmpty())
        return nullptr;
    // Single-choice modes return only the first selected path, written with the platform's native
    // separators.
    return norvex::plugins::toJson(QDir::toNativeSeparators(files.constFirst()));
}

void handleMethodCall(NorvexMethodCallRef call, const char *method, const char *argumentsJson, void *registrar)
{
    const std::optional<Selection> selection = selectionFor(method);
    if (!selection) {
        NorvexMethodCallRespondNotImplemented(call);
        return;
    }
    const std::optional<boost::json::value> arguments = norvex::plugins::parseArguments(argumentsJson);
    // Null is accepted because absent arguments parse as null. textArgument and nameFilters find
    // nothing in null, so every option is then skipped.
    if (!arguments || !(arguments->is_object() || arguments->is_null())) {
        norvex::plugins::respondBadArguments(call, "The arguments must be an object.");
        return;
    }

    // The registrar arrives as the handler's user data, set at registration. If engineView returns
    // null, the dialog has no parent.
    auto *dialog = new QFileDialog(norvex::plugins::engineView(static_cast<NorvexPluginRegistrarRef>(registrar)));
    dialog->setObjectName(QStringLiteral("fileSelectorDialog"));
    // The dialog frees itself when closed; nothing else owns the pointer after open().
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    switch (*selection) {
    case Selection::openFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case Selection::openFiles:
        dialog->setFileMode(QFileDialog::ExistingFiles);
        break;
    case Selection::savePath:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        break;
    case Selection::directoryPath:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // Folder selection gets no name filters, since it shows only directories.
    if (const QStringList filters = nameFilters(*arguments); !filters.isEmpty() && *selection != Selection::directoryPath)
        dialog->setNameFilters(filters);
    if (const auto directory = norvex::plugins::textArgument(*arguments, "initialDirectory"))
        dialog->setDirectory(*directory);
    // The suggested name is applied only when saving, even if another method passes it.
    if (const auto name = norvex::plugins::textArgument(*arguments, "suggestedName");
        name && *selection == Selection::savePath)
        dialog->selectFile(*name);
    if (const auto confirm = norvex::plugins::textArgument(*arguments, "confirmButtonText"))
        dialog->setLabelText(QFileDialog::Accept, *confirm);

    // Window-modal and answered when closed, so the application's window keeps drawing. The
    // call is answered once: a dialog can finish again before it is gone.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [call, dialog, kind = *selection, answered = false](int result) mutable {
                         // The flag lives in this connection's own mutable copy of the lambda, so
                         // it persists between emissions.
                         if (answered)
                             return;
                         answered = true;
                         norvex::plugins::respond(call, resultOf(kind, *dialog, result == QDialog::Accepted));
                     });
    // open() shows the dialog and returns at once; the reply comes from the finished handler.
    dialog->open();
}

} // namespace

void NorvexFileSelectorPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_FILE_SELECTOR_CHANNEL, handleMethodCall, registrar);
}
