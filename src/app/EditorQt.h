#pragma once

#include "ab/editor/EditorQt.h"

namespace QV::FXF::APP {

class AudioClass;
class PresetHost;

/// The editor of one instance, which QML knows as "editor". The component supplies what it shows. UI thread.
class EditorQt final : public AB::EditorQt {
    Q_OBJECT

public:
    /// What a host is told before the scene exists.
    static constexpr QSize defaultSize{800, 600};

    explicit EditorQt(AudioClass& owner);
    ~EditorQt() override;

    PresetHost& presetHost() const { return presetHost_; }

    /// For the component, while it creates its UI.
    void loadMainComponent(const ContextObjects& objects, QSize sizeWithoutScene = defaultSize);

    /// Of the scene that shows; null while there is none.
    QQmlEngine* engine() const;

    void didOpen() override;
    void setRVXViewMode(eRVXViewMode mode) override;

signals:
    void RVXViewModeChanged(QV::AB::Editor::eRVXViewMode mode);

private:
    void createView() override;
    void engineCreated(QQmlEngine& engine) override;
    void grabKeyboardForText();
    void registerQmlSourcePaths();
    void addQmlSourcePath(const QString& prefix, const QString& folder);

    PresetHost& presetHost_;
    QPointer<QQmlEngine> engine_;
    const QString qmlSourceRoot_;
};

} // namespace QV::FXF::APP
