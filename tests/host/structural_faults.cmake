# The structural faults of the genuine throttle's broken copies (FAULT=what the gate says, a
# regular expression), made by the forge tool as modules/structure/FAULT/zep_k_throttle.gau.
set(structural_faults_refused
  "relocation_outside=a base relocation at 0x[0-9a-f]+ lies outside the image"
  "relocation_block_past=a base relocation block at 0x[0-9a-f]+ has a size of [0-9]+ bytes"
  "relocation_type=base relocation type 10 is not one of a 32-bit image"
  "sections_overlap=section .data lies over section .text"
  "section_over_headers=section .text lies over the headers"
  "section_past_image=section .reloc runs past the image's end \\(SizeOfImage 0x[0-9a-f]+\\)"
  "alignment_below_page=its section alignment 0x00000200 is not a multiple of the 4096-byte page"
  "writable_code=section .text is both writable and executable"
  "entry_in_data=its entry point 0x00002000 lies outside its executable sections"
  "imports_at_end=import directory outside the file"
  "import_name_outside=the name of imported DLL 1 lies outside the file or has no end"
  "thunks_misaligned=its imports from KERNEL32.dll: a thunk table is misaligned"
  "exports_unsorted=the export names are not in order \\(ImportTable after Linkage\\)"
  "export_named_twice=export Linkage is named twice"
  "export_forwarded=export @1 is forwarded to another DLL. export the record itself")
set(structural_faults "")
foreach(entry IN LISTS structural_faults_refused)
  string(REGEX REPLACE "=.*" "" fault "${entry}")
  list(APPEND structural_faults ${fault})
endforeach()
