# The panel host's command-line cases, for every build of panel_host that runs the Windows build's
# modules: set m (the test modules' folder), shipped (the six gauges' folder), art (the host
# fixture's bitmaps), out (this build's output folder), scenarios and emulator ('|'-separated,
# perhaps empty) before including it; then add_cli_cases(OFF ${cases}) and
# add_cli_cases(ON ${error_cases}), then add_designer_folder().
# Each case: name, expected exit (0, 1, 2 or failure), a regular expression the output must
# match, then panel_host's arguments. Errors must be a single line on stderr.
file(MAKE_DIRECTORY ${out} ${out}/no_modules_here)
file(WRITE ${out}/old.png "an old picture, replaced by render")
# Panels away from the modules: one that finds them through --gauges, and some that reach out.
set(panel_head "[Window00]\nsize_mm=48,32\n")
file(WRITE ${out}/elsewhere/one.cfg "${panel_head}gauge00=host_fixture!host_fixture, 0, 0\n")
file(WRITE ${out}/elsewhere/climbing.cfg "${panel_head}gauge00=../../modules/host_fixture!host_fixture, 0, 0\n")
file(WRITE ${out}/elsewhere/absolute.cfg "${panel_head}gauge00=${m}/host_fixture!host_fixture, 0, 0\n")
file(WRITE ${out}/elsewhere/drive.cfg "${panel_head}gauge00=Z:${m}/host_fixture!host_fixture, 0, 0\n")
# A shipped gauge's name, found in a fixture's folder through --gauges.
file(WRITE ${out}/elsewhere/genuine.cfg "${panel_head}gauge00=zep_k_engwarn1_center!zep_k_engwarn1_center, 0, 0\n")
# A gauge wholly off its window, and one gauge more than a window holds.
file(WRITE ${out}/elsewhere/off_window.cfg "${panel_head}gauge00=host_fixture!host_fixture, 16000, -16000\n")
set(crowded "${panel_head}")
foreach(i RANGE 256)
  string(APPEND crowded "gauge${i}=host_fixture!host_fixture, 0, 0\n")
endforeach()
file(WRITE ${out}/elsewhere/crowded.cfg "${crowded}")
# A module named a letter off, and two modules differing only in case (copied by the designer
# folder's setup, below).
file(WRITE ${out}/elsewhere/near.cfg "${panel_head}gauge00=host_fixtur!host_fixture, 0, 0\n")
file(WRITE ${out}/alike/alike.cfg "${panel_head}gauge00=Host_Fixture!host_fixture, 0, 0\n")
# A module the loader refuses, and a background that is no bitmap.
file(WRITE ${out}/elsewhere/refused.cfg "${panel_head}gauge00=not_a_module!not_a_module, 0, 0, 48, 32\n")
file(WRITE ${out}/elsewhere/not_a_bitmap.bmp "plain text, not a bitmap\n")
file(WRITE ${out}/elsewhere/bad_background.cfg "${panel_head}file=NOT_A_BITMAP.BMP\ngauge00=host_fixture!host_fixture, 0, 0\n")
# The designer's panel (tests/host/panels/designer/): its gauge lines as written, the background
# named in another case than its file, and the same panel with only our six lines.
set(designer ${out}/designer)
file(MAKE_DIRECTORY ${designer})
set(designer_flags "--every-window|--gauges|${shipped}")
set(cases
  "help|0|info.*render.*run.*panel.*check|--help"
  "version|0|^panel_host ${PROJECT_VERSION}[^0-9a-z]*$|--version"
  "run_help|0|expect pixel X Y RRGGBB|run|--help"
  "info|0|linkage  module id 0x13, link version 0x800.*gauge \"host_fixture\".*size 48 x 32.*1  static image +resource 100  at \\(0, 0\\).*2  icon +resource 200  at \\(-1, 2\\)  flags 0x4083  token 11  frames 3.*3  slider.*x token 13 scale 0.25  y token 12 scale -0.01312255859375.*4  icon +resource 400.*token none.*2  child  box \\(2, 20\\) 10 x 8  cursor hand  flags 0x20000000.*3  child.*cursor uparrow  flags 0x20200000 \\(repeats while held\\).*5  end of list.*100  found  48 x 32, 24 bpp.*200  found  8 x 8, 8 bpp.*202  missing  not in the module's resources. draws nothing|info|${m}/host_fixture.gau"
  "render|0|wrote .*render.png \\(48 x 32\\)|render|${m}/host_fixture.gau|--set|11=1|--set|12=1000|-o|${out}/render.png"
  "render_over_old|0|wrote .*old.png \\(48 x 32\\)|render|${m}/host_fixture.gau|-o|${out}/old.png"
  "render_zoomed|0|\\(192 x 128\\)|render|${m}/host_fixture.gau|--zoom|4|-o|${out}/zoomed.png"
  "run_drawing|0|wrote drawing.png \\(192 x 128\\).*drawing.txt: 23 of 23 expectations held|run|${m}/host_fixture.gau|${scenarios}/drawing.txt"
  "run_clicks|0|clicks.txt: 20 of 20 expectations held|run|${m}/host_fixture.gau|${scenarios}/clicks.txt"
  "run_render_match|0|wrote run.png \\(48 x 32\\).*0 of 0 expectations held|run|${m}/host_fixture.gau|${scenarios}/render_match.txt"
  "run_failing|1|failing.txt:3: expect pixel 5 10 ff0000: found 808080.*failing.txt:4: expect events 70001=1: found no events.*1 of 3 expectations held|run|${m}/host_fixture.gau|${scenarios}/failing.txt"
  "panel_one|0|1 gauge on \\[Window00\\], 48 x 32|panel|${m}/one_fixture.cfg|--set|11=1|--set|12=1000|-o|${out}/panel_one.png"
  "panel_gauges_folder|0|1 gauge on \\[Window00\\], 48 x 32|panel|${out}/elsewhere/one.cfg|--gauges|${out}/no_modules_here|--gauges|${m}|-o|${out}/elsewhere.png"
  "panel_two|0|2 gauges on \\[Window00\\], 160 x 80|panel|${m}/two_fixtures.cfg|-o|${out}/panel_two.png"
  "panel_wrong_gauge|0|note: .*wrong_gauge.cfg:3: 'host_fixture!zep_k_throttle': .*host_fixture.gau: holds no gauge named \"zep_k_throttle\" \\(it holds \"host_fixture\"\\). drawn as a placeholder 64 x 64 \\(the line gives no size\\).*1 gauge, 1 of them a placeholder|panel|${m}/wrong_gauge.cfg|-o|${out}/wrong_gauge.png"
  "panel_no_gauges_folder|0|one.cfg:3: 'host_fixture!host_fixture': no 'host_fixture.gau' beside the panel \\('.*elsewhere'\\) and no --gauges folder given. drawn as a placeholder|panel|${out}/elsewhere/one.cfg|-o|${out}/no_gauges_folder.png"
  "panel_climbing|0|climbing.cfg:3: '../../modules/host_fixture!host_fixture': module '../../modules/host_fixture' climbs out of the panel's folder. name a module beside the panel file or in a --gauges folder. drawn as a placeholder|panel|${out}/elsewhere/climbing.cfg|-o|${out}/climbing.png"
  "panel_absolute|0|absolute.cfg:3: .*module '.*' is an absolute path.*drawn as a placeholder|panel|${out}/elsewhere/absolute.cfg|-o|${out}/absolute.png"
  "panel_drive|0|drive.cfg:3: .*module 'Z:.*' names a drive.*drawn as a placeholder|panel|${out}/elsewhere/drive.cfg|-o|${out}/drive.png"
  "panel_off_window|0|off_window.cfg:3: 'host_fixture!host_fixture' at \\(16000, -16000\\), 48 x 32, lies wholly outside \\[Window00\\] \\(48 x 32\\). move it onto the window|panel|${out}/elsewhere/off_window.cfg|--gauges|${m}|-o|${out}/off_window.png"
  "panel_crowded|0|crowded.cfg:259: more than 256 gauges in \\[Window00\\]. a window holds at most 256: this one and those after it are not drawn.*256 gauges on|panel|${out}/elsewhere/crowded.cfg|--gauges|${m}|-o|${out}/crowded.png"
  "panel_syntax|0|bad_syntax.cfg:3: expected key=value or \\[section\\]. read past|panel|${m}/bad_syntax.cfg|-o|${out}/bad_syntax.png"
  "panel_refused_module|0|refused.cfg:3: 'not_a_module!not_a_module': .*not_a_module.gau: is not a 32-bit x86 Windows module \\(no MZ header.*drawn as a placeholder\n.*1 gauge, 1 of them a placeholder|panel|${out}/elsewhere/refused.cfg|--gauges|${m}|-o|${out}/refused.png"
  "panel_bad_background|0|bad_background.cfg:3: \\[Window00\\]: the background 'NOT_A_BITMAP.BMP' cannot be decoded: .*the gauges are drawn on plain dark grey \\(30 30 30\\)\nwrote .*bad_background.png \\(1 gauge on|panel|${out}/elsewhere/bad_background.cfg|--gauges|${m}|-o|${out}/bad_background.png"
  "panel_near_name|0|near.cfg:3: 'host_fixtur!host_fixture': no 'host_fixtur.gau' beside the panel .* or in --gauges '.*'. did you mean '.*/host_fixture.gau'.. drawn as a placeholder|panel|${out}/elsewhere/near.cfg|--gauges|${m}|-o|${out}/near.png"
  "panel_alike_names|0|alike.cfg:3: 'Host_Fixture!host_fixture': 'HOST_FIXTURE.gau' and 'host_fixture.gau' differ only in case, and Windows would not tell them apart. rename one. drawn as a placeholder|panel|${out}/alike/alike.cfg|-o|${out}/alike.png"
  "panel_designer|0|note: .*panel.cfg:11: \\[Window00\\]: keys this host does not draw, read past: position \\(line 11\\), visible \\(line 12\\), ident \\(line 13\\)\nnote: .*panel.cfg:14: 'default_altimeter!Altimeter': no 'default_altimeter.gau' beside the panel .* or in --gauges '.*'. drawn as a placeholder\nnote: .*panel.cfg:17: 'other_radio!nav1': no 'other_radio.gau' .*drawn as a placeholder\nnote: .*panel.cfg:19: 'zep_k_engwarn2_center!ZEP_K_ENGWARN2_CENTER_X': .*zep_k_engwarn2_center.gau: holds no gauge named \"ZEP_K_ENGWARN2_CENTER_X\" .*drawn as a placeholder\nnote: .*panel.cfg:21: gauge04 is given again. the one on line 18 is drawn, not this one\nnote: .*panel.cfg:22: gauge07: expected module!gauge, x, y.*not drawn\nnote: .*panel.cfg:26: \\[Window01\\]: keys this host does not draw, read past: window_size_ratio \\(line 26\\)\nnote: .*panel.cfg:29: 'overhead_lights!dome': .*drawn as a placeholder\nwrote .*designer_Window00.png \\(7 gauges, 3 of them placeholders on \\[Window00\\], 560 x 600\\)\nwrote .*designer_Window01.png \\(3 gauges, 1 of them a placeholder on \\[Window01\\], 200 x 120\\)\n8 notes|panel|${designer}/panel.cfg|${designer_flags}|-o|${designer}/designer.png"
  "panel_designer_ours_only|0|ours_only.cfg:11: .*wrote .*ours_Window00.png \\(4 gauges on \\[Window00\\], 560 x 600\\)\nwrote .*ours_Window01.png \\(2 gauges on \\[Window01\\].*2 notes|panel|${designer}/ours_only.cfg|${designer_flags}|-o|${designer}/ours.png"
  "panel_designer_no_background|0|missing_background.cfg:9: \\[Window00\\]: the background 'gone_background.bmp' is not there \\(looked for in '.*designer'\\). the gauges are drawn on plain dark grey \\(30 30 30\\).*wrote .*no_background_Window00.png|panel|${designer}/missing_background.cfg|${designer_flags}|-o|${designer}/no_background.png"
  "sample_panel_strict|0|wrote .*sample.png \\(6 gauges on \\[Window00\\], 560 x 600\\)|panel|${shipped}/sample_panel.cfg|--strict|-o|${out}/sample.png"
  "panel_designer_window|0|wrote .*window01.png \\(3 gauges, 1 of them a placeholder on \\[Window01\\]|panel|${designer}/panel.cfg|--window|window01|--gauges|${shipped}|-o|${out}/window01.png"
  "wide_info|0|module .*/ā/host_fixture.gau.*gauge \"host_fixture\"|info|${m}/ā/host_fixture.gau"
  "wide_render|0|wrote .*/日本/wide.png \\(48 x 32\\)|render|${m}/日本/host_fixture.gau|-o|${out}/日本/wide.png"
  "wide_run|0|drawing.txt: 23 of 23 expectations held|run|${m}/日本/host_fixture.gau|${m}/ā/drawing.txt"
  "wide_panel|0|1 gauge on \\[Window00\\], 48 x 32|panel|${m}/ā/one_fixture.cfg|-o|${out}/ā/panel.png"
  "wide_check|0|checking .*/日本/host_fixture.gau.*summary  39 checks: pass 36, info 3, warn 0, fail 0|check|${m}/日本/host_fixture.gau|--rounds|5"
  "check|0|checking .*host_fixture.gau \\(seed 42. replay with --seed 42\\).*pass  structure.exports.*pass  header.name.*info  bitmaps.icon-frames.*icon, resource 200\\) frame 2 \\(bitmap 202\\).*pass  values.no-fault.*pass  values.repeatable.*judged: .*pass  clicks.no-fault.*2 of 2 areas called.*pass  clicks.return-zero.*pass  lifecycle.rounds.*40 rounds.*info  lifecycle.sound-library.*never loaded.*pass  lifecycle.handles.*pass  lifecycle.memory.*pass  loading.current-directory.*info  loading.application-directory.*not applicable.*summary  39 checks: pass 36, info 3, warn 0, fail 0, skip 0|check|${m}/host_fixture.gau|--seed|42|--rounds|40"
  "check_json|0|\"module\": \".*host_fixture.gau\", \"seed\": 5, \"panel_host\": \"${PROJECT_VERSION}\",.*\"name\": \"values.no-fault\", \"verdict\": \"pass\".*\"figures\": {.*\"lifecycle.rounds\": 20.*\"summary\": {\"checks\": 39, \"pass\": 36, \"info\": 3, \"warn\": 0, \"fail\": 0, \"skip\": 0, \"failed\": false}}|check|${m}/host_fixture.gau|--json|--seed|5|--rounds|20"
  "check_truncated|1|fail  structure.file +the file is a 32-bit PE image: section .data.s data lies outside the file.*skip  load.module.*not given to the loader: section .data.s data lies outside the file. the module is not loaded.*skip  values.*summary  13 checks|check|${m}/truncated.gau"
  "check_not_pe|1|fail  structure.file +the file is a 32-bit PE image: no MZ header.*skip  load.module.*skip  lifecycle.*the module did not load|check|${m}/not_a_module.gau"
  "check_no_exports|1|fail  structure.exports.*ImportTable @1. export Linkage @1 DATA.*fail  structure.version.*no version resource.*fail  load.module.*exports no Linkage record|check|${m}/no_linkage.gau"
  "check_amd64|1|fail  structure.machine +PE machine x86 \\(0x014c\\), a DLL: machine 0x8664.*skip  load.module.*not given to the loader: is not a 32-bit x86 Windows DLL \\(machine 0x8664|check|${m}/amd64_machine.gau"
  "render_amd64|1|amd64_machine.gau: is not a 32-bit x86 Windows DLL \\(machine 0x8664|render|${m}/amd64_machine.gau|-o|${out}/x.png"
  "check_foreign_import|1|fail  structure.imports.*gauge_helper.dll \\(not a system DLL\\).*summary  39 checks: pass 34, info 3, warn 0, fail 2|check|${m}/foreign_import.gau|--rounds|10"
  "check_crashing|1|fail  values.no-fault.*crashed in value callback of element 2 \\(icon, resource 200\\) \\(access violation reading 0x00000000.*at 11=1, .*replay with --seed 3.*fail  clicks.no-fault.*crashed in click function of mouse rectangle 2.*pass  lifecycle.rounds|check|${m}/crashing_gauge.gau|--seed|3|--rounds|10"
  "check_unsteady|1|fail  values.repeatable.*value callback of element 2 \\(icon, resource 200\\) at 11=.*answered 0 \\(no events\\), then 1.*element 3 \\(icon, resource 200\\): writes module state on its calls, repeats not compared.*fail  clicks.return-zero.*mouse rectangle 2 returned 1|check|${m}/unsteady_gauge.gau|--rounds|10"
  "check_leaky_tone|1|fail  lifecycle.sound-library.*PanelTone still loaded after the last pre-kill in 40 of 40 rounds.*fail  lifecycle.handles.*fail  lifecycle.memory|check|${m}/leaky_tone.gau|--rounds|40"
  "check_unsafe_tone|1|fail  loading.current-directory.*loaded the planted .*PanelTone.dll in 3 of 3 rounds.*fail  loading.application-directory.*from the current directory but not from beside the program|check|${m}/unsafe_tone.gau|--rounds|10"
  "check_wild_header|1|fail  records.walk.*wild_header.gau: crashed in the walk of its records.*fail  lifecycle.rounds.*round 1|check|${m}/wild_header.gau|--rounds|10"
  "check_looping_resources|1|fail  structure.file +the file is a 32-bit PE image: bitmap 0x0064: its directory is reached twice.*skip  load.module.*not given to the loader|check|${m}/looping_resources.gau"
  "check_multiplying_resources|1|fail  structure.file .*resource of type 1 0x0002: its directory is reached twice.*skip  load.module|check|${m}/multiplying_resources.gau"
  "check_oversized_bitmap|1|fail  structure.file .*bitmap 0x1200: its data lies outside the module.*skip  load.module|check|${m}/oversized_bitmap.gau"
  "check_imports_outside|1|fail  structure.file .*import directory outside the file.*skip  load.module.*summary  13 checks|check|${m}/imports_outside.gau"
  "check_chatty|1|pass  load.module.*fail  lifecycle.rounds +load, place twice.*round 1: .*chatty_gauge.gau: crashed in service callback at pre-kill \\(12\\).*skip  lifecycle.memory.*summary  39 checks: pass 30, info 1, warn 0, fail 3, skip 5|check|${m}/chatty_gauge.gau|--rounds|10"
  "check_overflowing|1|fail  values.no-fault.*value callback of element 2 \\(icon, resource 200\\) \\(stack overflow.*fail  clicks.no-fault.*click function of mouse rectangle 2 \\(stack overflow.*pass  lifecycle.rounds.*summary  39 checks|check|${m}/overflowing_gauge.gau|--rounds|10"
  "check_hanging|1|fail  values.no-fault.*hung in value callback of element 2 \\(icon, resource 200\\) \\(did not return within 5 s.*fail  lifecycle.rounds.*hung in value callback.*summary  39 checks|check|${m}/hanging_gauge.gau|--rounds|10"
  "check_stuck_at_load|1|fail  load.module .*stuck_at_load_gauge.gau: hung in DllMain at attach \\(did not return within 5 s.*skip  values.*summary|check|${m}/stuck_at_load_gauge.gau|--rounds|10"
  "check_thread_ending|1|fail  values.no-fault.*the run ended before this check: a call into the module did not return.*pass  clicks.no-fault.*summary  39 checks|check|${m}/thread_ending_gauge.gau|--rounds|10"
  "check_killing|1|fail  values.no-fault.*the run ended before this check \\(exit code 3\\).*fail  values.repeatable.*the run ended before this check.*pass  clicks.no-fault.*summary  39 checks|check|${m}/killing_gauge.gau|--rounds|10"
  "check_renamed|1|fail  header.name +the gauge name equals the module's file name: the gauge is named \"host_fixture\", the file \"renamed_gauge\"|check|${m}/renamed_gauge.gau"
  "check_wrong_id|1|fail  linkage.module-id.*module id 0x12|check|${m}/wrong_module_id.gau"
  "check_missing_bitmap|1|fail  bitmaps.elements.*element 1 \\(static image, resource 100\\) has no bitmap|check|${m}/missing_bitmap.gau"
  "check_click_pops_12|1|fail  clicks.no-fault.*click function of mouse rectangle 2 broke the calling convention \\(popped 12 bytes of arguments where its type passes 8\\).*fail  convention.stack-pointer .*the clicks part: click function of mouse rectangle 2 popped 12 bytes.*pass  convention.registers|check|${m}/click_pops_12/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_click_leaves_df|1|fail  clicks.no-fault.*broke the calling convention \\(returned with the direction flag set\\).*fail  convention.direction-flag .*click function of mouse rectangle 2 returned with the direction flag set|check|${m}/click_leaves_df/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_leaves_df|1|fail  values.no-fault.*value callback of element 2 \\(icon, resource 200\\) broke the calling convention.*fail  convention.direction-flag .*the values part: value callback of element 2 \\(icon, resource 200\\) returned with the direction flag set|check|${m}/value_leaves_df/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_clobbers_ebx|1|fail  convention.registers .*value callback of element 2 \\(icon, resource 200\\) changed ebx \\(0x[0-9a-f]+ became 0x0badf00d\\)|check|${m}/value_clobbers_ebx/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_clobbers_esi|1|fail  convention.registers .*value callback of element 2 \\(icon, resource 200\\) changed esi|check|${m}/value_clobbers_esi/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_clobbers_edi|1|fail  convention.registers .*value callback of element 2 \\(icon, resource 200\\) changed edi|check|${m}/value_clobbers_edi/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_clobbers_ebp|1|fail  convention.registers .*value callback of element 2 \\(icon, resource 200\\) changed ebp|check|${m}/value_clobbers_ebp/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_service_clobbers_edi|1|fail  convention.registers .*service callback at pre-initialize \\(4\\) changed edi \\(0x[0-9a-f]+ became 0x0badf00d\\)|check|${m}/service_clobbers_edi/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_returns_nothing|1|fail  convention.x87-stack .*value callback of element 2 \\(icon, resource 200\\) returned no value on the x87 stack|check|${m}/value_returns_nothing/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_returns_two|1|fail  convention.x87-stack .*value callback of element 2 \\(icon, resource 200\\) left 2 values on the x87 stack where its type returns one|check|${m}/value_returns_two/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_faults_at_detach|1|fail  lifecycle.rounds .*round 1: .*crashed in DllMain at detach \\(access violation writing 0x00000000|check|${m}/faults_at_detach/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_exits|1|fail  values.no-fault .*the run ended before this check.*pass  clicks.no-fault.*pass  lifecycle.rounds|check|${m}/exits/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_killed_by_signal|1|fail  values.no-fault .*the run ended before this check \\(exit code [0-9]+\\).*pass  clicks.no-fault|check|${m}/killed_by_signal/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_exits_group|1|fail  values.no-fault .*the run ended before this check.*pass  clicks.no-fault.*pass  lifecycle.rounds|check|${m}/exits_group/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_deep_stack|1|fail  values.no-fault .*broke the calling convention \\(used more than 32 KiB of stack.*fail  convention.stack-depth .*the values part: value callback of element 2 \\(icon, resource 200\\) used more than 32 KiB of stack, the most a call may use|check|${m}/value_deep_stack/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_click_calls_with_df|1|fail  convention.direction-flag .*the clicks part: click function of mouse rectangle 2 called trigger_key_event with the direction flag set|check|${m}/click_calls_with_df/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_value_calls_with_df|1|fail  convention.direction-flag .*the values part: value callback of element 2 \\(icon, resource 200\\) called lookup_var with the direction flag set|check|${m}/value_calls_with_df/zep_k_engwarn1_center.gau|--level|quick|--rounds|5"
  "check_faults_at_attach|1|fail  load.module .*crashed in DllMain at attach \\(access violation writing 0x00000000|check|${m}/faults_at_attach/zep_k_engwarn1_center.gau"
  "check_stuck_at_attach|1|fail  load.module .*hung in DllMain at attach \\(did not return within 1 s|check|${m}/stuck_at_attach/zep_k_engwarn1_center.gau|--time-limit|1")
set(error_cases
  "no_such_file|1|panel_host: .*nowhere.gau: no such file. check the path|info|${m}/nowhere.gau"
  "folder|1|: is a folder. name the module's .gau file|info|${m}"
  "check_no_such_file|1|panel_host: .*nowhere.gau: no such file. check the path|check|${m}/nowhere.gau"
  "check_folder|1|panel_host: .*modules: is a folder. name the module's .gau file|check|${m}"
  "info_wild_pointer|1|panel_host: .*wild_header.gau: its records point outside the module \\(reading them: access violation reading 0x00000014 at 0x[0-9a-f]+\\). none of its code ran|info|${m}/wild_header.gau"
  "not_pe|1|not_a_module.gau: is not a 32-bit x86 Windows module \\(no MZ header|render|${m}/not_a_module.gau|-o|${out}/x.png"
  "no_linkage|1|no_linkage.gau: exports no Linkage record. it is a DLL but not a gauge module|info|${m}/no_linkage.gau"
  "wrong_module_id|1|wrong_module_id.gau: Linkage names module id 0x12, not 0x13|render|${m}/wrong_module_id.gau|-o|${out}/x.png"
  "old_link_version|1|old_link_version.gau: Linkage names link version 0x700, not 0x800|info|${m}/old_link_version.gau"
  "empty_header_table|1|empty_header_table.gau: the gauge header table is empty|info|${m}/empty_header_table.gau"
  "oversized_bitmap|1|oversized_bitmap.gau: bitmap 0x1200: its data lies outside the module. the module is not loaded|render|${m}/oversized_bitmap.gau|-o|${out}/x.png"
  "imports_outside|1|imports_outside.gau: import directory outside the file. the module is not loaded|info|${m}/imports_outside.gau"
  "wild_header|1|wild_header.gau: crashed in the walk of its records \\(access violation reading 0x00000014|render|${m}/wild_header.gau|-o|${out}/x.png"
  "missing_bitmap|1|missing_bitmap.gau: bitmap 100 of element 1 \\(static image, resource 100\\) is missing \\(not in the module's resources\\). add it|render|${m}/missing_bitmap.gau|-o|${out}/x.png"
  "german_bitmap|1|german_bitmap.gau: bitmap 100 .* is missing \\(present only in another language than 1033|render|${m}/german_bitmap.gau|-o|${out}/x.png"
  "unreadable_bitmap|1|unreadable_bitmap.gau: bitmap 100 of element 1 \\(static image, resource 100\\) cannot be decoded: bitmap header size|run|${m}/unreadable_bitmap.gau|${scenarios}/drawing.txt"
  "scenario_syntax|1|syntax_error.txt:2: unknown command 'stpe'|run|${m}/host_fixture.gau|${scenarios}/syntax_error.txt"
  "scenario_missing|1|nowhere.txt: cannot read it|run|${m}/host_fixture.gau|${scenarios}/nowhere.txt"
  "scenario_no_frame|1|no_frame_yet.txt:1: nothing drawn yet|run|${m}/host_fixture.gau|${scenarios}/no_frame_yet.txt"
  "set_not_a_number|2|--set '11=fast' is not TOKEN=VALUE|render|${m}/host_fixture.gau|--set|11=fast|-o|${out}/x.png"
  "set_token_not_a_number|2|--set 'eleven=1' is not TOKEN=VALUE|render|${m}/host_fixture.gau|--set|eleven=1|-o|${out}/x.png"
  "zoom_not_a_number|2|--zoom 'big' must be a whole number|render|${m}/host_fixture.gau|--zoom|big|-o|${out}/x.png"
  "unknown_option|2|render: unknown option '--colour'|render|${m}/host_fixture.gau|--colour|red"
  "seed_not_a_number|2|check: --seed 'soon' must be a whole number|check|${m}/host_fixture.gau|--seed|soon"
  "level_unknown|2|check: --level 'thorough' is none of quick, standard, deep|check|${m}/host_fixture.gau|--level|thorough"
  "unknown_command|2|unknown command 'draw'|draw|${m}/host_fixture.gau"
  "no_output|2|render: name the picture with -o FILE.png|render|${m}/host_fixture.gau"
  "output_not_png|2|panel_host render: -o '.*x.bmp' does not end in .png. panel_host writes PNG pictures only|render|${m}/host_fixture.gau|-o|${out}/x.bmp"
  "panel_output_not_png|2|panel: -o 'panel' does not end in .png|panel|${m}/one_fixture.cfg|-o|panel"
  "unwritable_output|1|x.png: cannot write the PNG: the folder does not exist|render|${m}/host_fixture.gau|-o|${out}/no/such/folder/x.png"
  "disk_full|1|Z:.dev.full: cannot write the PNG: the disk is full|render|${m}/host_fixture.gau|-o|Z:\\dev\\full"
  "panel_too_large|1|a picture of 16000 x 16000 pixels is too large|panel|${m}/huge.cfg|-o|${out}/x.png"
  "value_callback_crash|1|crashing_gauge.gau: crashed in value callback of element 2 \\(icon, resource 200\\) \\(access violation reading 0x00000000 at 0x[0-9a-f]+\\)|run|${m}/crashing_gauge.gau|${scenarios}/value_crash.txt"
  "divide_crash|1|crashed in value callback of element 2 \\(icon, resource 200\\) \\(integer division by zero|run|${m}/crashing_gauge.gau|${scenarios}/divide_crash.txt"
  "click_crash|1|crashing_gauge.gau: crashed in click function of mouse rectangle 2 \\(access violation writing 0x00000000|run|${m}/crashing_gauge.gau|${scenarios}/click_crash.txt"
  "render_crash|1|crashed in value callback|render|${m}/crashing_gauge.gau|--set|11=1|-o|${out}/x.png"
  "panel_gauges_nowhere|1|panel_host: .*nowhere: no such folder. name a folder of modules after --gauges|panel|${out}/elsewhere/one.cfg|--gauges|${out}/nowhere|-o|${out}/x.png"
  "panel_gauges_a_file|1|host_fixture.gau: is a file, not a folder. name a folder of modules after --gauges|panel|${out}/elsewhere/one.cfg|--gauges|${m}/host_fixture.gau|-o|${out}/x.png"
  "panel_designer_strict|1|panel.cfg:11: \\[Window00\\]: keys this host does not draw, read past: position \\(line 11\\).* \\(--strict takes every note as an error. 6 notes\\)|panel|${designer}/panel.cfg|--strict|--gauges|${shipped}|-o|${out}/x.png"
  "panel_designer_strict_every_window|1|panel.cfg:11: .*--strict takes every note as an error|panel|${designer}/panel.cfg|--strict|${designer_flags}|-o|${out}/x.png"
  "panel_no_such_window|1|panel.cfg: no \\[Window05\\] section. it has \\[Window00\\], \\[Window01\\]|panel|${designer}/panel.cfg|--window|Window05|-o|${out}/x.png"
  "run_click_pops_12|1|click function of mouse rectangle 2 broke the calling convention \\(popped 12 bytes of arguments where its type passes 8\\). the host stopped driving it|run|${m}/click_pops_12/zep_k_engwarn1_center.gau|${scenarios}/click_crash.txt"
  "run_click_leaves_df|1|click function of mouse rectangle 2 broke the calling convention \\(returned with the direction flag set\\)|run|${m}/click_leaves_df/zep_k_engwarn1_center.gau|${scenarios}/click_crash.txt"
  "render_value_leaves_df|1|value callback of element 2 \\(icon, resource 200\\) broke the calling convention \\(returned with the direction flag set\\)|render|${m}/value_leaves_df/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_clobbers_ebx|1|value callback of element 2 \\(icon, resource 200\\) broke the calling convention \\(changed ebx \\(0x[0-9a-f]+ became 0x0badf00d\\)\\)|render|${m}/value_clobbers_ebx/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_clobbers_esi|1|broke the calling convention \\(changed esi|render|${m}/value_clobbers_esi/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_clobbers_edi|1|broke the calling convention \\(changed edi|render|${m}/value_clobbers_edi/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_clobbers_ebp|1|broke the calling convention \\(changed ebp|render|${m}/value_clobbers_ebp/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_service_clobbers_edi|1|service callback at pre-initialize \\(4\\) broke the calling convention \\(changed edi|render|${m}/service_clobbers_edi/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_returns_nothing|1|value callback of element 2 \\(icon, resource 200\\) broke the calling convention \\(returned no value on the x87 stack\\)|render|${m}/value_returns_nothing/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_value_returns_two|1|broke the calling convention \\(left 2 values on the x87 stack where its type returns one\\)|render|${m}/value_returns_two/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "run_click_calls_with_df|1|click function of mouse rectangle 2 broke the calling convention \\(called trigger_key_event with the direction flag set\\). the host stopped driving it|run|${m}/click_calls_with_df/zep_k_engwarn1_center.gau|${scenarios}/click_crash.txt"
  "render_value_calls_with_df|1|value callback of element 2 \\(icon, resource 200\\) broke the calling convention \\(called lookup_var with the direction flag set\\)|render|${m}/value_calls_with_df/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_faults_at_attach|1|zep_k_engwarn1_center.gau: crashed in DllMain at attach \\(access violation writing 0x00000000 at 0x[0-9a-f]+\\). the host stopped driving it|render|${m}/faults_at_attach/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "render_faults_at_detach|1|zep_k_engwarn1_center.gau: crashed in DllMain at detach \\(access violation writing 0x00000000|render|${m}/faults_at_detach/zep_k_engwarn1_center.gau|-o|${out}/x.png"
  "run_faults_at_detach|1|crashed in DllMain at detach|run|${m}/faults_at_detach/zep_k_engwarn1_center.gau|${scenarios}/click_crash.txt"
  "render_stuck_at_attach|1|hung in DllMain at attach \\(did not return within 1 s \\(stopped at 0x[0-9a-f]+\\)\\)|render|${m}/stuck_at_attach/zep_k_engwarn1_center.gau|-o|${out}/x.png|--time-limit|1"
  "render_hangs_in_callback|1|hung in value callback of element 2 \\(icon, resource 200\\) \\(did not return within 1 s|render|${m}/hangs_in_callback/zep_k_engwarn1_center.gau|-o|${out}/x.png|--time-limit|1"
  "run_hangs_in_callback|1|hung in value callback of element 2 \\(icon, resource 200\\) \\(did not return within 1 s|run|${m}/hangs_in_callback/zep_k_engwarn1_center.gau|${scenarios}/click_crash.txt|--time-limit|1"
  "panel_hangs_in_callback|1|zep_k_engwarn1_center.gau: hung in value callback of element 2 \\(icon, resource 200\\) \\(did not return within 1 s|panel|${out}/elsewhere/genuine.cfg|--gauges|${m}/hangs_in_callback|--time-limit|1|-o|${out}/x.png"
  "panel_value_clobbers_ebp|1|zep_k_engwarn1_center.gau: value callback of element 2 .icon, resource 200. broke the calling convention \\(changed ebp|panel|${out}/elsewhere/genuine.cfg|--gauges|${m}/value_clobbers_ebp|-o|${out}/x.png"
  "panel_value_calls_with_df|1|zep_k_engwarn1_center.gau: value callback of element 2 .icon, resource 200. broke the calling convention \\(called lookup_var with the direction flag set\\)|panel|${out}/elsewhere/genuine.cfg|--gauges|${m}/value_calls_with_df|-o|${out}/x.png")

# A DllMain that refuses its attach: the loader's own words, in one line (a host whose loader
# says it otherwise sets refused_attach).
if(NOT DEFINED refused_attach)
  set(refused_attach "error 1114: ")
endif()
list(APPEND error_cases
  "dll_main_refuses|1|refusing_gauge.gau: cannot be loaded \\(${refused_attach}|render|${m}/refusing_gauge.gau|-o|${out}/x.png")

# The genuine throttle broken in one structural way each, refused by the gate before any of it
# runs: render and check each; the first in every command as well, all in the same words (a panel
# draws a refused module as a placeholder, so it is --strict that refuses it).
include(${CMAKE_CURRENT_LIST_DIR}/structural_faults.cmake)
file(WRITE ${out}/structure.cfg "${panel_head}gauge00=zep_k_throttle!zep_k_throttle, 0, 0\n")
foreach(entry IN LISTS structural_faults_refused)
  string(REGEX REPLACE "=.*" "" fault "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" why "${entry}")
  set(broken ${m}/structure/${fault}/zep_k_throttle.gau)
  set(refused "structure/${fault}/zep_k_throttle.gau: ${why}. the module is not loaded")
  list(APPEND error_cases "structure_${fault}|1|${refused}|render|${broken}|-o|${out}/x.png")
  list(APPEND cases "check_structure_${fault}|1|fail  structure.file +the file is a 32-bit PE image: ${why}.*skip  load.module +.*not given to the loader: ${why}. the module is not loaded.*skip  values|check|${broken}")
  if(fault STREQUAL "relocation_outside")
    list(APPEND error_cases
      "structure_info_${fault}|1|${refused}|info|${broken}"
      "structure_run_${fault}|1|${refused}|run|${broken}|${scenarios}/drawing.txt"
      "structure_panel_${fault}|1|structure.cfg:3: .*${refused}|panel|${out}/structure.cfg|--strict|--gauges|${m}/structure/${fault}|-o|${out}/x.png")
    # Without --strict, the panel is drawn with a placeholder there, in the same words.
    list(APPEND cases
      "structure_panel_placeholder_${fault}|0|note: .*structure.cfg:3: .*${refused}. drawn as a placeholder|panel|${out}/structure.cfg|--gauges|${m}/structure/${fault}|-o|${out}/structure.png")
  endif()
endforeach()

set(_cli_cases_dir ${CMAKE_CURRENT_LIST_DIR})
# The designer's folder and the folder of two modules alike but for case, made before the cases
# that read them (the modules and the bitmap exist only once built).
function(add_designer_folder)
  set(source ${_cli_cases_dir}/panels/designer)
  add_test(NAME host.cli.designer_folder
           COMMAND ${CMAKE_COMMAND} -E copy ${source}/panel.cfg ${source}/missing_background.cfg
                   ${source}/ours_only.cfg ${designer})
  add_test(NAME host.cli.designer_background
           COMMAND ${CMAKE_COMMAND} -E copy ${art}/bitmap_100.bmp ${designer}/panel_background.bmp)
  add_test(NAME host.cli.alike_folder
           COMMAND ${CMAKE_COMMAND} -E copy ${m}/host_fixture.gau ${out}/alike/host_fixture.gau)
  add_test(NAME host.cli.alike_folder_upper
           COMMAND ${CMAKE_COMMAND} -E copy ${m}/host_fixture.gau ${out}/alike/HOST_FIXTURE.gau)
  set(setup host.cli.designer_folder host.cli.designer_background host.cli.alike_folder
            host.cli.alike_folder_upper)
  set_tests_properties(${setup} PROPERTIES FIXTURES_SETUP designer)
  get_property(all DIRECTORY PROPERTY TESTS)
  list(FILTER all INCLUDE REGEX "^host\\.cli\\.panel_(designer|no_such_window|alike)")
  set_property(TEST ${all} APPEND PROPERTY FIXTURES_REQUIRED designer)
  set_property(TEST host.cli.panel_designer host.cli.panel_designer_ours_only
               host.cli.panel_designer_no_background APPEND PROPERTY FIXTURES_SETUP designer_drawn)
  # Our gauges as drawn without the other makers' lines, and each placeholder showing: the
  # altimeter, the radio (a width alone: square), the gauge the lamp's module does not hold, and
  # the dome light.
  find_program(NODE node)
  if(NODE)
    add_test(NAME host.cli.designer_ours_as_alone.Window00
             COMMAND ${NODE} ${_cli_cases_dir}/placeholders_apart.js
                     ${designer}/designer_Window00.png ${designer}/ours_Window00.png
                     110,10,120,80 10,200,90,90 464,36,26,26)
    add_test(NAME host.cli.designer_ours_as_alone.Window01
             COMMAND ${NODE} ${_cli_cases_dir}/placeholders_apart.js
                     ${designer}/designer_Window01.png ${designer}/ours_Window01.png 80,20,40,40)
    set_tests_properties(host.cli.designer_ours_as_alone.Window00
                         host.cli.designer_ours_as_alone.Window01 PROPERTIES
                         FIXTURES_REQUIRED designer_drawn)
  endif()
endfunction()
# add_cli_cases(ONE_LINE CASE...): each a test host.cli.NAME of `emulator`|panel_host.
function(add_cli_cases one_line)
  foreach(case IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields name exit match)
    list(JOIN fields "|" args)
    add_test(NAME host.cli.${name}
             COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${emulator}|$<TARGET_FILE:panel_host>|${args}"
                     -DEXIT=${exit} "-DMATCH=${match}" -DONE_LINE=${one_line}
                     -P ${_cli_cases_dir}/run_expecting.cmake
             WORKING_DIRECTORY ${out})
    # Wine reads the command line in the locale's character set.
    set_tests_properties(host.cli.${name} PROPERTIES FIXTURES_REQUIRED wine
                         ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8")
    if(name MATCHES "^check")
      set_tests_properties(host.cli.${name} PROPERTIES FIXTURES_SETUP check_runs)
    endif()
  endforeach()
endfunction()
