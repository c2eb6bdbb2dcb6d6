// SPDX-License-Identifier: GPL-3.0-or-later
// An image format plugin that someone might put beside the program: it does
// nothing as a plugin, but as soon as its library is loaded it writes a
// marker file beside itself, so a check can tell whether its code ran.
#include <QImageIOPlugin>

#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void WriteMarker() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&WriteMarker), &info) || !info.dli_fname)
        return;
    std::string path = info.dli_fname;
    path = path.substr(0, path.rfind('/') + 1) + "planted-code-ran";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

const bool Written = (WriteMarker(), true);

} // namespace

class PlantedImageFormat final : public QImageIOPlugin {
    Q_OBJECT
    // It claims the pictures the program reads at start (XPM), so Qt would load it.
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PlantedImageFormat.json")

public:
    Capabilities capabilities(QIODevice*, const QByteArray&) const override { return {}; }
    QImageIOHandler* create(QIODevice*, const QByteArray&) const override { return nullptr; }
};

#include "PlantedImageFormat.moc"
