#include "content/SceneList.h"
#include "content/ShowroomScene.h"

namespace content {

std::vector<platform::SceneManager::Entry> SceneList() {
    return {{"Showroom", BuildShowroomScene}};
}

} // namespace content
