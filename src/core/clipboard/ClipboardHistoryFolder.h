#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// Where the history lives: "clipboard-history.json" and the folder "clipboard-history-assets"
// beside it. Turns the relative paths stored in entries into file paths, and only ever inside
// the assets folder: the file may have been edited by anyone. Immutable; any thread.
class ClipboardHistoryFolder {
public:
    static constexpr const char* historyFileName = "clipboard-history.json";
    static constexpr const char* assetsFolderName = "clipboard-history-assets";
    static constexpr const char* corruptFilePrefix = "clipboard-history-corrupt-";

    explicit ClipboardHistoryFolder(const QString& historyFilePath);

    const QString& historyFilePath() const { return m_historyFilePath; }
    const QString& historyDirectory() const { return m_historyDirectory; }
    const QString& assetsDirectory() const { return m_assetsDirectory; }

    // The path a stored relative path names, when it lies in the assets folder (or is the
    // folder itself): no empty or absolute path, no ".." component. The file need not exist.
    std::optional<QString> assetPath(const QString& relativePath) const;
    // The same for reading an existing file: its real path, links resolved, must lie inside the
    // real assets folder, so a planted link cannot hand out another file.
    std::optional<QString> readableAssetPath(const QString& relativePath) const;

    // False when the assets folder is a symbolic link: nothing is written into it or deleted
    // from it then, since the link may point anywhere. A missing folder is safe.
    bool assetsFolderIsSafe() const;
    // Creates the assets folder (owner-only) when missing; false when it cannot or is unsafe.
    bool ensureAssetsFolder(QString* error) const;

    // Deletes the regular files directly in the assets folder whose names no kept relative path
    // ends with. Hidden files count; folders and links are left alone. Failures are logged.
    void removeUnreferencedAssets(const QSet<QString>& keptRelativePaths) const;
    // Deletes one asset file, when it is a regular file. Failures are logged.
    void removeAsset(const QString& relativePath) const;

private:
    QString m_historyFilePath;
    QString m_historyDirectory;
    QString m_assetsDirectory;
};

} // namespace quorvel
