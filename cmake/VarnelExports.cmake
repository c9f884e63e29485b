# The shared library exports Varnel's public interface only: what is in namespace varnel, with
# its virtual tables, type information and thunks, but not the implementation in
# varnel::detail. Two detail classes are compiled into callers by the public headers and stay
# visible: the string base whose members are the interface of ky_string and ky_wstring, and
# the attach counter that every translation unit including a Varnel header constructs.
#
# A linker version script cannot subtract one pattern from another, so "varnel:: but not
# varnel::detail::" is spelt as the names whose next letters differ from "detail:" somewhere.
set(VARNEL_KEPT_DETAIL "varnel::detail::StringBase?*" "varnel::detail::LibraryInit::*"
    "*?for?varnel::detail::StringBase?*")
set(prefixes "" "vtable?for?" "typeinfo?for?" "typeinfo?name?for?" "VTT?for?"
    "guard?variable?for?" "non-virtual?thunk?to?" "virtual?thunk?to?")
set(patterns ${VARNEL_KEPT_DETAIL})
foreach(prefix IN LISTS prefixes)
    set(head "")
    foreach(letter d e t a i l)
        list(APPEND patterns "${prefix}varnel::${head}[!${letter}]*")
        string(APPEND head ${letter})
    endforeach()
    list(APPEND patterns "${prefix}varnel::detail[_A-Za-z0-9]*")
endforeach()
list(JOIN patterns ";\n      " patterns)
set(VARNEL_VERSION_SCRIPT ${PROJECT_BINARY_DIR}/varnel.map)
file(WRITE ${VARNEL_VERSION_SCRIPT} "VARNEL_${PROJECT_VERSION_MAJOR} {\n  global:\n    extern \"C++\" {\n      ${patterns};\n    };\n  local:\n    *;\n};\n")
target_link_options(varnel PRIVATE "-Wl,--version-script=${VARNEL_VERSION_SCRIPT}")
set_property(TARGET varnel APPEND PROPERTY LINK_DEPENDS ${VARNEL_VERSION_SCRIPT})
