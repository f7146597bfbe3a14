# The build keeps the layers: each folder's headers are seen, as "folder/file.h", only by its
# own targets and by the targets that link them. The build tree holds a staging directory per
# folder with a symbolic link in it to the folder under its own path, and that directory is the
# folder's one include path; an include of a folder that a target does not link finds no file.

# Gives the target the headers of the folder of the current CMakeLists.txt, or with FILES only
# those headers of it (for a folder whose subfolders are layers of their own).
function(layer_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "FILES")
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "." stage_name ${folder})
    set(stage ${PROJECT_BINARY_DIR}/layers/${stage_name})
    if(LAYER_FILES)
        file(MAKE_DIRECTORY ${stage}/${folder})
        foreach(header IN LISTS LAYER_FILES)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${stage}/${folder}/${header}
                SYMBOLIC)
        endforeach()
    else()
        get_filename_component(parent ${stage}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${stage}/${folder} SYMBOLIC)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${stage})
    elseif(type STREQUAL "EXECUTABLE")
        target_include_directories(${target} PRIVATE ${stage})
    else()
        target_include_directories(${target} PUBLIC ${stage})
    endif()
endfunction()
