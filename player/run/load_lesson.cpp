// load_lesson: the loader run under the status line, its faults reported as the learner sees them.
#include "player/run/load_lesson.hpp"

#include "platform/system/environment.hpp"
#include "platform/system/files.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/primitives.hpp"
#include "player/script/lesson_loader.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

void load_lesson(Player& p, const std::string& name) {
  show_status(p, "Un momento, por favor..."_cp);
  Lesson lesson;
  switch (load_lesson_text(p.services, name, lesson, [&p] { return retry_disk_read(p); })) {
    case LoadFault::kNone:
      break;
    case LoadFault::kCannotRead:
      // The name comes from the command line or a folder: UTF-8 there, CP437 on the screen.
      status_error(p, "No puedo leer el fichero "_cp, cp437::file_text_to_cp437(name));
    case LoadFault::kNoMemory:
      status_error(p, "No hay suficiente memoria"_cp);
    case LoadFault::kTooManyLabels:
      status_error(p, "Demasiadas etiquetas"_cp);
  }
  p.lesson = std::move(lesson);
  p.lesson_name = name;
  p.lesson_dir = platform::absolute_folder_of(platform::locate_named_file(name, {}));
  // A player started by this lesson (- TIZAMAR n X.LEC) finds X.LEC here too.
  platform::set_env("TIZAMAR_LESSON_DIR", p.lesson_dir);

  p.script_cursor = p.lesson.text();
  p.restart_line = nullptr;
  p.windows.saved.clear();
  p.trail.count = 0;
  p.menu_preselect = 0;

  clear_area(p, p.scheme.screen_bg, 1, kWorkTop, 80, kWorkBottom);
  show_status(p, {});
}

}  // namespace player
