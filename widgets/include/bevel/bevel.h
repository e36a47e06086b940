// The whole toolkit in one include, layer by layer. Each header below is the manual of its
// module; the test umbrella_header checks that this list names every public header.
#pragma once

#include <bevel/version.h>

#include <bevel/draw/display.h>
#include <bevel/draw/frames.h>
#include <bevel/draw/glyphs.h>
#include <bevel/draw/picture.h>
#include <bevel/draw/theme.h>
#include <bevel/draw/utf8.h>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>
#include <bevel/text/text_history.h>
#include <bevel/text/text_recovery.h>
#include <bevel/text/text_search.h>
#include <bevel/text/text_view.h>

#include <bevel/gui/accessible.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/gadget_text.h>
#include <bevel/gui/layout.h>
#include <bevel/gui/menu.h>
#include <bevel/gui/poll.h>
#include <bevel/gui/timer.h>

#include <bevel/widgets/arrow_button.h>
#include <bevel/widgets/check_box.h>
#include <bevel/widgets/choice_row.h>
#include <bevel/widgets/context_menu.h>
#include <bevel/widgets/drop_down.h>
#include <bevel/widgets/edit_view.h>
#include <bevel/widgets/file_dialog.h>
#include <bevel/widgets/group_box.h>
#include <bevel/widgets/icon_button.h>
#include <bevel/widgets/image_view.h>
#include <bevel/widgets/label.h>
#include <bevel/widgets/list_place.h>
#include <bevel/widgets/list_view.h>
#include <bevel/widgets/menu_bar.h>
#include <bevel/widgets/message_box.h>
#include <bevel/widgets/progress_bar.h>
#include <bevel/widgets/push_button.h>
#include <bevel/widgets/radio_group.h>
#include <bevel/widgets/scroll_bar.h>
#include <bevel/widgets/scroll_track.h>
#include <bevel/widgets/scrolled_list.h>
#include <bevel/widgets/separator.h>
#include <bevel/widgets/slider.h>
#include <bevel/widgets/spin_box.h>
#include <bevel/widgets/switch.h>
#include <bevel/widgets/tab_view.h>
#include <bevel/widgets/table_view.h>
#include <bevel/widgets/text_box.h>
#include <bevel/widgets/text_field.h>
#include <bevel/widgets/tool_bar.h>
#include <bevel/widgets/tooltip.h>
#include <bevel/widgets/tree_view.h>
#include <bevel/widgets/widget_draw.h>
