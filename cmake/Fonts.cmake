# The editor's typefaces, from the packages fonts-open-sans and fonts-roboto-unhinted.
set(fontFolders /usr/share/fonts/truetype/open-sans /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
find_file(VANTREL_OPEN_SANS_REGULAR OpenSans-Regular.ttf PATHS ${fontFolders} REQUIRED)
find_file(VANTREL_ROBOTO_REGULAR Roboto-Regular.ttf PATHS ${fontFolders} REQUIRED)
find_file(VANTREL_ROBOTO_MEDIUM Roboto-Medium.ttf PATHS ${fontFolders} REQUIRED)
find_file(VANTREL_FONT_LICENCE Apache-2.0 PATHS /usr/share/common-licenses REQUIRED)
