# bxr check opens the data a report keeps, as preparing will: a missing file, SQL that fails
# and fields the data lacks are found before a run; so are picture files that are not there,
# values that cannot be drawn (taken as the nearest that can) and paths outside the report's
# folder. render's error for a missing picture names its element and band.

include(${CMAKE_CURRENT_LIST_DIR}/CliRun.cmake)

set(db ${BINARY_DIR}/examples/data/sales.db)
set(work ${BINARY_DIR}/cli-check-stored)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/people.csv "id,name,city\n1,Ann,Oslo\n2,Bob,Rome\n")

set(report [=[object R: TBxReport
  DataSet = People
  object People: TCsvDataSet
    FileName = 'people.csv'
  end
  object TBxrBand
    Height = 40
    DisplayName = 'Detail'
    BandType = btDetail
    object Name: TBxrExpression
      Height = 18
      Width = 100
      DisplayName = 'People.nmae'
      Expression = 'People.nmae'
      Font.Height = -2147483648
    end
    object Boxed: TBxrLabel
      Height = 18
      Width = 100
      DisplayName = 'x'
      Frame.Width = 2147483647
    end
    object Logo: TBxrImage
      Height = 18
      Width = 100
      FileName = '@IMAGE@'
    end
  end
end
]=])
string(REPLACE "@IMAGE@" "${work}/nowhere/logo.png" text "${report}")
file(WRITE ${work}/people.txt "${text}")

run(1 check ${work}/people.txt)
expect("${out}" "error: element 'Name' (band 'Detail'): Field 'People.nmae' not found; fields are id, name, city")
expect("${out}" "warning: element 'Name' (band 'Detail'): Font.Height = -2147483648 cannot be drawn; it is taken as -16384")
expect("${out}" "warning: element 'Boxed' (band 'Detail'): Frame.Width = 2147483647 cannot be drawn; it is taken as 10000")
expect("${out}" "error: element 'Logo' (band 'Detail'): the picture file '${work}/nowhere/logo.png' does not exist")
expect("${out}" "warning: element 'Logo' (band 'Detail'): the picture file '${work}/nowhere/logo.png' is an absolute path")

# render stops at the same fault, naming the place.
string(REPLACE "People.nmae" "People.name" text "${text}")
file(WRITE ${work}/people.txt "${text}")
run(1 render ${work}/people.txt -o ${work}/out.txt)
expect("${err}" "element 'Logo' (band 'Detail')")
expect("${err}" "logo.png")

# A picture file that is a device is no picture, and reads nothing.
string(REPLACE "${work}/nowhere/logo.png" "/dev/zero" zero "${text}")
file(WRITE ${work}/zero.txt "${zero}")
run(1 check ${work}/zero.txt)
expect("${out}" "the picture file '/dev/zero' is not a regular file")

# The data file itself missing, or SQL that fails: the data set is named.
file(REMOVE ${work}/people.csv)
string(REPLACE "FileName = '${work}/nowhere/logo.png'" "" text "${text}")
file(WRITE ${work}/people.txt "${text}")
run(1 check ${work}/people.txt)
expect("${out}" "error: data set 'People' cannot be opened:")
expect("${out}" "people.csv")
run(1 render ${work}/people.txt -o ${work}/out.txt)
expect("${err}" "data set 'People' cannot be opened:")
expect("${err}" "people.csv")
file(WRITE ${work}/sql.txt "object R: TBxReport
  DataSet = Q
  object Q: TSqlQuery
    DatabaseName = '${db}'
    SQL = 'SELECT nosuch FROM customers'
  end
end
")
run(1 check ${work}/sql.txt)
expect("${out}" "error: data set 'Q' cannot be opened:")
expect("${out}" "nosuch")
expect("${out}" "warning: data set 'Q' reads the file '${db}', an absolute path")
