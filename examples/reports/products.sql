SELECT id, printf('P%04d', id) AS code, name, category, unit_price, in_stock, picture
FROM products
ORDER BY category, name
