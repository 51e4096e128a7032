# bxr render's PDF finishing: encryption, signature, archival form and attachments, each checked
# with an independent reader (qpdf, poppler's pdftotext, pdfsig, pdfdetach, pdffonts). The keys are
# made here with openssl; passwords come from files and the environment, never the command line.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)
set(reports ${BINARY_DIR}/examples/reports)
set(work ${BINARY_DIR}/cli-pdf-finish)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(tool var)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  set(${var} "${out}${err}" PARENT_SCOPE)
  set(${var}_status ${status} PARENT_SCOPE)
endfunction()

function(render expected_status out)
  run(${expected_status} render ${reports}/invoice.bxr --locale en_US -o ${out} ${ARGN})
  set(err "${err}" PARENT_SCOPE)
endfunction()

file(WRITE ${work}/user.pw "open sesame\n")
file(WRITE ${work}/owner.pw "owner-secret\n")
file(WRITE ${work}/key.pw "key-secret\n")
tool(made openssl req -x509 -newkey rsa:2048 -nodes -keyout ${work}/key.pem -out ${work}/cert.pem -days 30
     -subj "/CN=Anna Muster/O=Bxr Test")
if(NOT made_status EQUAL 0)
  message(FATAL_ERROR "openssl req: ${made}")
endif()
tool(made openssl pkcs12 -export -inkey ${work}/key.pem -in ${work}/cert.pem -out ${work}/key.p12
     -passout file:${work}/key.pw)
if(NOT made_status EQUAL 0)
  message(FATAL_ERROR "openssl pkcs12: ${made}")
endif()
file(WRITE ${work}/factur-x.xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>\n")

# --- Encryption: AES-256 (R6), permissions, the user password opens, a wrong one does not.
render(0 ${work}/locked.pdf --pdf-password-file ${work}/user.pw --pdf-owner-password-file ${work}/owner.pw
       --pdf-permissions print,copy)
tool(enc qpdf --show-encryption --password=owner-secret ${work}/locked.pdf)
foreach(want "R = 6" "file encryption method: AESv3" "print high resolution: allowed"
             "extract for any purpose: allowed" "modify anything: not allowed" "modify annotations: not allowed")
  expect("${enc}" "${want}")
endforeach()
tool(text pdftotext ${work}/locked.pdf -)
if(text_status EQUAL 0)
  message(FATAL_ERROR "pdftotext opened the locked PDF without a password")
endif()
tool(text pdftotext -upw wrong ${work}/locked.pdf -)
if(text_status EQUAL 0)
  message(FATAL_ERROR "pdftotext opened the locked PDF with a wrong password")
endif()
tool(text pdftotext -upw "open sesame" ${work}/locked.pdf -)
expect("${text}" "Order total")
# The password from an environment variable, no permission given: everything allowed.
set(ENV{BXR_TEST_PDF_PASSWORD} "from-env")
render(0 ${work}/env.pdf --pdf-password-env BXR_TEST_PDF_PASSWORD)
tool(text pdftotext -upw from-env ${work}/env.pdf -)
expect("${text}" "Order total")
tool(enc qpdf --show-encryption --password=from-env ${work}/env.pdf)
expect("${enc}" "print high resolution: allowed")

# --- Signature: valid over the whole document, broken by one changed byte; painted in parallel
# parts and joined, too.
render(0 ${work}/signed.pdf --jobs 4 --sign-key ${work}/key.p12 --sign-password-file ${work}/key.pw
       --sign-reason "Invoice approved" --sign-location Berlin)
tool(sig pdfsig ${work}/signed.pdf)
foreach(want "Signer Certificate Common Name: Anna Muster" "Signature Type: ETSI.CAdES.detached"
             "Total document signed" "Signature Validation: Signature is Valid." "Signing Hash Algorithm: SHA-256")
  expect("${sig}" "${want}")
endforeach()
tool(changed python3 -c "import sys; p=sys.argv[1]; d=bytearray(open(p,'rb').read()); d[len(d)//2]^=1; open(sys.argv[2],'wb').write(d)"
     ${work}/signed.pdf ${work}/changed.pdf)
tool(sig pdfsig ${work}/changed.pdf)
string(FIND "${sig}" "Signature is Valid" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a changed byte left the signature valid:\n${sig}")
endif()
# Signed and encrypted together.
render(0 ${work}/signed-locked.pdf --sign-key ${work}/key.p12 --sign-password-file ${work}/key.pw
       --pdf-password-file ${work}/user.pw)
tool(sig pdfsig -upw "open sesame" ${work}/signed-locked.pdf)
expect("${sig}" "Signature is Valid.")
# A wrong key password: an error, and no file.
file(WRITE ${work}/wrong.pw "nope\n")
render(1 ${work}/not-signed.pdf --sign-key ${work}/key.p12 --sign-password-file ${work}/wrong.pw)
expect("${err}" "wrong password")
if(EXISTS ${work}/not-signed.pdf)
  message(FATAL_ERROR "a failed signature left a file")
endif()

# --- PDF/A-1b: version 1.4, sRGB output intent, XMP that names the level and agrees with the
# document information, every font embedded.
render(0 ${work}/archive-1b.pdf --pdf-a 1b)
file(READ ${work}/archive-1b.pdf head LIMIT 8)
expect("${head}" "%PDF-1.4")
tool(check qpdf --check ${work}/archive-1b.pdf)
expect("${check}" "No syntax or stream encoding errors")
tool(json qpdf --json --json-stream-data=inline --json-key=qpdf ${work}/archive-1b.pdf)
foreach(want "/GTS_PDFA1" "/DestOutputProfile" "/OutputIntents")
  expect("${json}" "${want}")
endforeach()
tool(info pdfinfo -meta ${work}/archive-1b.pdf)
foreach(want "<pdfaid:part>1</pdfaid:part>" "<pdfaid:conformance>B</pdfaid:conformance>"
             "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Invoices</rdf:li>")
  expect("${info}" "${want}")
endforeach()
string(REGEX MATCH "<xmp:CreateDate>([0-9T:-]+)Z</xmp:CreateDate>" created "${info}")
string(REGEX MATCH "<xmp:ModifyDate>([0-9T:-]+)Z</xmp:ModifyDate>" modified "${info}")
if(NOT created OR NOT modified)
  message(FATAL_ERROR "no XMP dates:\n${info}")
endif()
tool(fonts pdffonts ${work}/archive-1b.pdf)
string(REGEX MATCHALL "\n[^\n]*(CID TrueType|TrueType|Type 1)[^\n]*" fontlines "${fonts}")
if(NOT fontlines)
  message(FATAL_ERROR "no fonts listed:\n${fonts}")
endif()
foreach(line ${fontlines})
  if(NOT line MATCHES " yes +(yes|no) +(yes|no) ")
    message(FATAL_ERROR "a font is not embedded: ${line}")
  endif()
endforeach()

# --- PDF/A-3b hybrid invoice: the XML attached with its relationship, the Factur-X XMP fields,
# and signed as well.
render(0 ${work}/hybrid.pdf --pdf-a 3b --attach ${work}/factur-x.xml:Data --sign-key ${work}/key.p12
       --sign-password-file ${work}/key.pw --sign-visible)
tool(list pdfdetach -list ${work}/hybrid.pdf)
expect("${list}" "factur-x.xml")
tool(json qpdf --json --json-key=qpdf ${work}/hybrid.pdf)
foreach(want "/AFRelationship\": \"/Data\"" "/AF\"")
  expect("${json}" "${want}")
endforeach()
tool(info pdfinfo -meta ${work}/hybrid.pdf)
foreach(want "<pdfaid:part>3</pdfaid:part>" "<fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>"
             "Factur-X PDFA Extension Schema")
  expect("${info}" "${want}")
endforeach()
tool(sig pdfsig ${work}/hybrid.pdf)
expect("${sig}" "Signature is Valid.")
tool(got pdfdetach -save 1 -o ${work}/got.xml ${work}/hybrid.pdf)
file(READ ${work}/got.xml got)
file(READ ${work}/factur-x.xml sent)
if(NOT got STREQUAL sent)
  message(FATAL_ERROR "the attached XML came back changed:\n${got}")
endif()

# --- What cannot be written is refused before any work (usage errors, exit 2).
foreach(bad "--pdf-a;3b;--pdf-password-file;${work}/user.pw"
            "--pdf-a;2b;--attach;${work}/factur-x.xml"
            "--pdf-a;4x"
            "--attach;${work}/factur-x.xml:Sideways"
            "--attach;${work}/no-such.xml"
            "--pdf-permissions;print"
            "--pdf-password-file;${work}/user.pw;--pdf-permissions;print,fly"
            "--sign-reason;because"
            "--pdf-password;plain-text"
            "--pdf-password-env;BXR_TEST_UNSET_VARIABLE"
            "--pdf-password-file;${work}/user.pw;--pdf-password-env;BXR_TEST_PDF_PASSWORD")
  render(2 ${work}/refused.pdf ${bad})
endforeach()
run(2 render ${reports}/invoice.bxr -o ${work}/refused.txt --pdf-a 1b)
expect("${err}" "PDF output only")
