SELECT o.id AS order_id, 'Order ' || o.id AS order_title, o.order_date,
  c.name AS customer, c.city, c.country, p.name AS product, l.quantity,
  l.unit_price, l.discount, round(l.quantity * l.unit_price * (1 - l.discount), 2) AS amount
FROM order_lines l
JOIN orders o ON o.id = l.order_id
JOIN customers c ON c.id = o.customer_id
JOIN products p ON p.id = l.product_id
ORDER BY o.id, l.line_no
